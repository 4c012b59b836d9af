<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Gyrant</name>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CENTER</source>
        <translation>Zoom-/Orbit-Mittelpunkt festlegen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CLOSE</source>
        <translation>Rad schließen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_FLY</source>
        <translation></translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOK</source>
        <translation>Von der aktuellen Position aus umsehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_MENU</source>
        <translation>Radmenü anzeigen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ORBIT</source>
        <translation>Um den Drehpunkt kreisen. Ctrl drücken, um den Drehpunkt festzulegen.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_PAN</source>
        <translation>Ansicht verschieben</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_REWIND</source>
        <translation>Durch den Bewegungsverlauf zurückspulen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_UPDOWN</source>
        <translation>Nach oben oder unten bewegen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_WALK</source>
        <translation>Klicken und in die gewünschte Gehrichtung ziehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOM</source>
        <translation>Von der Klickposition aus zoomen. Ctrl drücken, um am Orbit-Drehpunkt zu zoomen.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOMRECT</source>
        <translation>Von der Klickposition aus zoomen. Shift drücken für ein Zoomfenster.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOKAT</source>
        <translation>Von der aktuellen Position aus umsehen. Shift drücken, um auf eine Fläche zu blicken.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_CLOSE</source>
        <translation>Rad schließen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_FORWARD</source>
        <translation>Klicken, um das Ziel festzulegen. Ziehen, um den Abstand zum Ziel anzupassen.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_LOOK</source>
        <translation>Von der aktuellen Position aus umsehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_MENU</source>
        <translation>Radmenü anzeigen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_REWIND</source>
        <translation>Durch den Bewegungsverlauf zurückspulen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_UPDOWN</source>
        <translation>Nach oben oder unten bewegen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_WALK</source>
        <translation>Klicken und in die gewünschte Gehrichtung ziehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CENTER</source>
        <translation>Zoom-/Orbit-Mittelpunkt festlegen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CLOSE</source>
        <translation>Rad schließen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_MENU</source>
        <translation>Radmenü anzeigen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ORBIT</source>
        <translation>Um den Mittelpunkt bewegen.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_PAN</source>
        <translation>Ansicht verschieben</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_REWIND</source>
        <translation>Durch den Bewegungsverlauf zurückspulen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOM</source>
        <translation>Zum Mittelpunkt hin oder davon weg bewegen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOMRECT</source>
        <translation>Zum Mittelpunkt hin oder davon weg bewegen. Shift drücken, um ein Zoomfenster festzulegen.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_LOOK_BOTTOM</source>
        <translation>Zum Bewegen die Pfeiltasten drücken</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_IN</source>
        <translation>Mittelpunkt ändern, um weiter zu zoomen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_OUT</source>
        <translation>Maximale Verkleinerung erreicht</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ON_OBJECT</source>
        <translation>Auf das Modell klicken oder darauf ziehen, um den Drehpunkt festzulegen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REACTIVATE</source>
        <translation>Shift+W drücken, um das Rad ein- oder auszublenden</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REWIND_EMPTY</source>
        <translation>Es gibt keine Bewegung zum Zurückspulen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK</source>
        <translation>In die gewünschte Gehrichtung ziehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ORBIT_ROLL</source>
        <translation>Shift-Taste gedrückt halten, um die Ansicht zu rollen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_WARN</source>
        <translation>Das Werkzeug Gehen erfordert eine perspektivische Projektion</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_DRAW_RECT</source>
        <translation>Ansichtsrechteck mit dem Cursor aufziehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_UP_DOWN</source>
        <translation>Pfeiltasten nach oben/unten drücken, um die Höhe anzupassen, Taste '+' zum Beschleunigen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_CENTER</source>
        <translation>MITTELPUNKT</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_FOCUS</source>
        <translation>FOKUS</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_PIVOT</source>
        <translation>DREHPUNKT</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_TARGET</source>
        <translation>ZIEL</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_BACK</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_FORWARD</source>
        <translation>Oberfläche</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_DOWN</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_UP</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_CENTER</source>
        <translation>Werkzeug Zentrieren</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_FORWARD</source>
        <translation>Werkzeug Vorwärts/Rückwärts</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOK</source>
        <translation>Werkzeug Umsehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ORBIT</source>
        <translation>Werkzeug Orbit</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_PAN</source>
        <translation>Werkzeug Schwenken</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_REWIND</source>
        <translation>Werkzeug Zurückspulen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_UPDOWN</source>
        <translation>Werkzeug Auf/Ab</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_WALK</source>
        <translation>Werkzeug Gehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOM</source>
        <translation>Werkzeug Zoom</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOMRECT</source>
        <translation>Werkzeug Zoomfenster</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOKAT</source>
        <translation>Werkzeug Blick auf</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_CENTER</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_FORWARD</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_HEIGHT</source>
        <translation>Auf/Ab</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_LOOK</source>
        <translation>Umsehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ORBIT</source>
        <translation>Orbit</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_PAN</source>
        <translation>Schwenken</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_REWIND</source>
        <translation>Zurückspulen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_WALK</source>
        <translation>Gehen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ZOOM</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_UCS_WORLDSPACE</source>
        <translation>Weltkoordinaten</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_HOME</source>
        <translation>Startansicht</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_LOCK</source>
        <translation>An Auswahl binden</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_PART</source>
        <translation>Klicken oder ziehen</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_COMPASS</source>
        <translation>Ziehen</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_CONTEXT</source>
        <translation>Kontextmenü</translation>
    </message>
    <message>
        <source>ID_STR_SEQUENCE_NAME_FORMAT</source>
        <translation>Sequenz #%d</translation>
    </message>
    <message>
        <source>ID_STR_SHOT_NAME_FORMAT</source>
        <translation>Aufnahme #%d</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SHOT</source>
        <translation>Aufnahme abspielen</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SEQUENCE</source>
        <translation>Sequenz abspielen</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_STORY</source>
        <translation>Geschichte abspielen</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PAUSE</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_STOP</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_ON</source>
        <translation>Endloswiedergabe einschalten</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_OFF</source>
        <translation>Endloswiedergabe ausschalten</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_CLOSE</source>
        <translation>Pelmara schließen</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_TARGET</source>
        <translation>Zur Position wechseln</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SEQUENCE</source>
        <translation>Neue Sequenz erstellen</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SHOT</source>
        <translation>Neue Aufnahme erstellen</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CLOSE</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CUSTOMIZE</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_GRIP</source>
        <translation>Ziehen</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MORE</source>
        <translation>Weitere Steuerelemente</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_NADRIX</source>
        <translation>Nadrix</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_FULLNAVWHEEL</source>
        <translation>Vollständiges Navigationsrad</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINFULLNAVWHEEL</source>
        <translation>Vollständiges Mini-Navigationsrad</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINIVIEWOBJECT</source>
        <translation>Mini-Rad Objekt betrachten</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINITOURBUILDING</source>
        <translation>Mini-Rad Gebäude begehen</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYVIEWOBJECT</source>
        <translation>Rad Objekt betrachten</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYTOURBUILDING</source>
        <translation>Rad Gebäude begehen</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_2DWHEEL</source>
        <translation>2D-Rad</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_PELMARA</source>
        <translation>Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_WALK_WARN</source>
        <translation>Der Gehmodus erfordert eine perspektivische Projektion</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_FLY_WARN</source>
        <translation>Der Flugmodus erfordert eine perspektivische Projektion</translation>
    </message>
</context>
</TS>
