<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>GyrantTooltips</name>
    <message>
        <source>NADRIX:TITLE</source>
        <translation>Nadrix</translation>
    </message>
    <message>
        <source>NADRIX:TEXT</source>
        <translation>Indicates the current viewing direction. Dragging or clicking the Nadrix rotates the scene.</translation>
    </message>
    <message>
        <source>NADRIX:EXPANDED_TEXT</source>
        <translation>Click the Nadrix to rotate and fill the window with the entire model or an object selected in the view. The Home button displayed near the Nadrix rotates the model to a three-fourths view or a user-defined view while performing a fit-to-view. Use the Nadrix menu to define the Home view for the model.</translation>
    </message>
    <message>
        <source>NADRIX:EXPANDED_IMAGE</source>
        <translation>LgTooltips_Nadrix.png</translation>
    </message>
    <message>
        <source>FULLNAVWHEEL:TITLE</source>
        <translation>Full Navigation Wheel</translation>
    </message>
    <message>
        <source>FULLNAVWHEEL:TEXT</source>
        <translation>Provides access to the general and specialized navigation tools. The wheel is optimized for experienced 3D users.</translation>
    </message>
    <message>
        <source>FULLNAVWHEEL:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>FULLNAVWHEEL:EXPANDED_IMAGE</source>
        <translation>LgTooltips_FullNav.png</translation>
    </message>
    <message>
        <source>MINIFULLNAVWHEEL:TITLE</source>
        <translation>Mini Full Navigation Wheel</translation>
    </message>
    <message>
        <source>MINIFULLNAVWHEEL:TEXT</source>
        <translation>Provides access to the general and specialized navigation tools. The wheel is optimized for experienced 3D users.</translation>
    </message>
    <message>
        <source>MINIFULLNAVWHEEL:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>MINIFULLNAVWHEEL:EXPANDED_IMAGE</source>
        <translation>LgTooltips_MiniFull.png</translation>
    </message>
    <message>
        <source>MINIVIEWOBJECT:TITLE</source>
        <translation>Mini View Object Wheel</translation>
    </message>
    <message>
        <source>MINIVIEWOBJECT:TEXT</source>
        <translation>Provides access to specialized navigation tools which are used to view objects in a model with the mouse cursor-size wheel. The wheel is optimized for experienced 3D users.</translation>
    </message>
    <message>
        <source>MINIVIEWOBJECT:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>MINIVIEWOBJECT:EXPANDED_IMAGE</source>
        <translation>LgTooltips_MiniViewObj.png</translation>
    </message>
    <message>
        <source>MINITOURBUILDING:TITLE</source>
        <translation>Mini Tour Building Wheel</translation>
    </message>
    <message>
        <source>MINITOURBUILDING:TEXT</source>
        <translation>Provides access to specialized navigation tools which are used to walk through or around a model with the mouse cursor-size wheel. The wheel is optimized for experienced 3D users.</translation>
    </message>
    <message>
        <source>MINITOURBUILDING:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>MINITOURBUILDING:EXPANDED_IMAGE</source>
        <translation>LgTooltips_MiniTourBuilding.png</translation>
    </message>
    <message>
        <source>VIEWOBJECT:TITLE</source>
        <translation>Basic View Object Wheel</translation>
    </message>
    <message>
        <source>VIEWOBJECT:TEXT</source>
        <translation>Provides rapid switching between 3D navigation tools which are used to view objects in a model. The wheel is optimized for new 3D users.</translation>
    </message>
    <message>
        <source>VIEWOBJECT:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>VIEWOBJECT:EXPANDED_IMAGE</source>
        <translation>LgTooltips_ViewObj.png</translation>
    </message>
    <message>
        <source>TOURBUILDING:TITLE</source>
        <translation>Basic Tour Building Wheel</translation>
    </message>
    <message>
        <source>TOURBUILDING:TEXT</source>
        <translation>Provides rapid switching between 3D navigation tools which are used to walk through or around a model. The wheel is optimized for new 3D users.</translation>
    </message>
    <message>
        <source>TOURBUILDING:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>TOURBUILDING:EXPANDED_IMAGE</source>
        <translation>LgTooltips_TourBuilding.png</translation>
    </message>
    <message>
        <source>2DWHEEL:TITLE</source>
        <translation>2D Navigation Wheel</translation>
    </message>
    <message>
        <source>2DWHEEL:TEXT</source>
        <translation>Provides access to the basic 2D navigation tools Pan, Zoom, and Rewind. The wheel is particularly useful when a system does not have a mouse with a scroll wheel attached to it.</translation>
    </message>
    <message>
        <source>2DWHEEL:EXPANDED_TEXT</source>
        <translation>Selecting a tool on the wheel is different from the selection of a typical command. Press on a wedge and drag to use the desired navigation tool. Release the mouse button to return to the wheel and switch navigation tools.</translation>
    </message>
    <message>
        <source>2DWHEEL:EXPANDED_IMAGE</source>
        <translation>LgTooltips_2D.png</translation>
    </message>
</context>
</TS>
