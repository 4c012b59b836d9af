<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Gyrant</name>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CENTER</source>
        <translation>Set Zoom/Orbit Center</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CLOSE</source>
        <translation>Close the Wheel</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_FLY</source>
        <translation></translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOK</source>
        <translation>Look around your current position</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_MENU</source>
        <translation>Display the Wheel menu</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ORBIT</source>
        <translation>Orbit around Pivot. Press Ctrl to set Pivot.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_PAN</source>
        <translation>Move the view</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_REWIND</source>
        <translation>Rewind through your movement history</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_UPDOWN</source>
        <translation>Move up or down</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_WALK</source>
        <translation>Click and drag in the direction you want to walk</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOM</source>
        <translation>Zoom from the click position. Press Ctrl to Zoom at orbit Pivot.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOMRECT</source>
        <translation>Zoom from the click position. Press shift for zoom window.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOKAT</source>
        <translation>Look around your current position. Press Shift to look at face.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_CLOSE</source>
        <translation>Close the Wheel</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_FORWARD</source>
        <translation>Click to set Target. Drag to adjust distance to the Target.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_LOOK</source>
        <translation>Look around your current position</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_MENU</source>
        <translation>Display the Wheel menu</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_REWIND</source>
        <translation>Rewind through your movement history</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_UPDOWN</source>
        <translation>Move up or down</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_WALK</source>
        <translation>Click and drag in the direction you want to walk</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CENTER</source>
        <translation>Set Zoom/Orbit Center</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CLOSE</source>
        <translation>Close the Wheel</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_MENU</source>
        <translation>Display the Wheel menu</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ORBIT</source>
        <translation>Move around Center.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_PAN</source>
        <translation>Move the view</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_REWIND</source>
        <translation>Rewind through your movement history</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOM</source>
        <translation>Move in or out from Center</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOMRECT</source>
        <translation>Move in or out from Center. Press shift to set zoom window.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_LOOK_BOTTOM</source>
        <translation>Press the arrow keys to move</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_IN</source>
        <translation>Change the Center point to zoom further</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_OUT</source>
        <translation>Maximum zoom-out reached</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ON_OBJECT</source>
        <translation>Click or drag on model to set Pivot</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REACTIVATE</source>
        <translation>Press Shift+W to Show/Hide the Wheel</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REWIND_EMPTY</source>
        <translation>There is no movement to rewind</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK</source>
        <translation>Drag in the direction you want to walk</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ORBIT_ROLL</source>
        <translation>Hold down Shift key to roll the view</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_WARN</source>
        <translation>The Walk tool requires perspective projection</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_DRAW_RECT</source>
        <translation>Draw view rectangle with the cursor</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_UP_DOWN</source>
        <translation>Press Up/Down arrows to adjust height, '+' key to speed up</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_CENTER</source>
        <translation>CENTER</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_FOCUS</source>
        <translation>FOCUS</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_PIVOT</source>
        <translation>PIVOT</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_TARGET</source>
        <translation>TARGET</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_BACK</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_FORWARD</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_DOWN</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_UP</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_CENTER</source>
        <translation>Center Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_FORWARD</source>
        <translation>Forward/Backward Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOK</source>
        <translation>Look Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ORBIT</source>
        <translation>Orbit Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_PAN</source>
        <translation>Pan Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_REWIND</source>
        <translation>Rewind Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_UPDOWN</source>
        <translation>Up/Down Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_WALK</source>
        <translation>Walk Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOM</source>
        <translation>Zoom Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOMRECT</source>
        <translation>Zoom Window Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOKAT</source>
        <translation>Look At Tool</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_CENTER</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_FORWARD</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_HEIGHT</source>
        <translation>Up/Down</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_LOOK</source>
        <translation>Look</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ORBIT</source>
        <translation>Orbit</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_PAN</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_REWIND</source>
        <translation>Rewind</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_WALK</source>
        <translation>Walk</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ZOOM</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_UCS_WORLDSPACE</source>
        <translation>World-Space</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_HOME</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_LOCK</source>
        <translation>Lock to Selection</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_PART</source>
        <translation>Click or Drag</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_COMPASS</source>
        <translation>Drag</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_CONTEXT</source>
        <translation>Context Menu</translation>
    </message>
    <message>
        <source>ID_STR_SEQUENCE_NAME_FORMAT</source>
        <translation>Sequence #%d</translation>
    </message>
    <message>
        <source>ID_STR_SHOT_NAME_FORMAT</source>
        <translation>Shot #%d</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SHOT</source>
        <translation>Play Shot</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SEQUENCE</source>
        <translation>Play Sequence</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_STORY</source>
        <translation>Play Story</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PAUSE</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_STOP</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_ON</source>
        <translation>Turn on Looping</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_OFF</source>
        <translation>Turn off Looping</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_CLOSE</source>
        <translation>Close Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_TARGET</source>
        <translation>Go To Location</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SEQUENCE</source>
        <translation>Create new Sequence</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SHOT</source>
        <translation>Create new Shot</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CUSTOMIZE</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_GRIP</source>
        <translation>Drag</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MORE</source>
        <translation>More Controls</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_NADRIX</source>
        <translation>Nadrix</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_FULLNAVWHEEL</source>
        <translation>Full Navigation Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINFULLNAVWHEEL</source>
        <translation>Mini Full Navigation Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINIVIEWOBJECT</source>
        <translation>Mini View Object Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINITOURBUILDING</source>
        <translation>Mini Tour Building Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYVIEWOBJECT</source>
        <translation>View Object Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYTOURBUILDING</source>
        <translation>Tour Building Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_2DWHEEL</source>
        <translation>2D Wheel</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_PELMARA</source>
        <translation>Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_WALK_WARN</source>
        <translation>The Walk Mode requires perspective projection</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_FLY_WARN</source>
        <translation>The Fly Mode requires perspective projection</translation>
    </message>
</context>
</TS>
