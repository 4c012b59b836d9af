<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu">
<context>
    <name>Gyrant</name>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CENTER</source>
        <translation>Nagyítási/keringési középpont beállítása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CLOSE</source>
        <translation>A kerék bezárása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_FLY</source>
        <translation></translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOK</source>
        <translation>Körülnézés a jelenlegi helyzetből</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_MENU</source>
        <translation>A kerék menüjének megjelenítése</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ORBIT</source>
        <translation>Keringés a forgáspont körül. A forgáspont beállításához nyomja le a Ctrl billentyűt.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_PAN</source>
        <translation>A nézet mozgatása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_REWIND</source>
        <translation>Visszatekerés a mozgási előzményekben</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_UPDOWN</source>
        <translation>Mozgás fel vagy le</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_WALK</source>
        <translation>Kattintson, és húzza abba az irányba, amerre sétálni szeretne</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOM</source>
        <translation>Nagyítás a kattintás helyéről. A keringési forgáspontra nagyításhoz nyomja le a Ctrl billentyűt.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOMRECT</source>
        <translation>Nagyítás a kattintás helyéről. Nagyítási ablakhoz nyomja le a Shift billentyűt.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOKAT</source>
        <translation>Körülnézés a jelenlegi helyzetből. Egy lapra nézéshez nyomja le a Shift billentyűt.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_CLOSE</source>
        <translation>A kerék bezárása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_FORWARD</source>
        <translation>Kattintson a cél beállításához. Húzza a céltól való távolság módosításához.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_LOOK</source>
        <translation>Körülnézés a jelenlegi helyzetből</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_MENU</source>
        <translation>A kerék menüjének megjelenítése</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_REWIND</source>
        <translation>Visszatekerés a mozgási előzményekben</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_UPDOWN</source>
        <translation>Mozgás fel vagy le</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_WALK</source>
        <translation>Kattintson, és húzza abba az irányba, amerre sétálni szeretne</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CENTER</source>
        <translation>Nagyítási/keringési középpont beállítása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CLOSE</source>
        <translation>A kerék bezárása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_MENU</source>
        <translation>A kerék menüjének megjelenítése</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ORBIT</source>
        <translation>Mozgás a középpont körül.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_PAN</source>
        <translation>A nézet mozgatása</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_REWIND</source>
        <translation>Visszatekerés a mozgási előzményekben</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOM</source>
        <translation>Mozgás a középpont felé vagy attól távolodva</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOMRECT</source>
        <translation>Mozgás a középpont felé vagy attól távolodva. Nagyítási ablak beállításához nyomja le a Shift billentyűt.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_LOOK_BOTTOM</source>
        <translation>A mozgáshoz nyomja le a nyílbillentyűket</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_IN</source>
        <translation>A további nagyításhoz módosítsa a középpontot</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_OUT</source>
        <translation>Elérte a legnagyobb kicsinyítést</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ON_OBJECT</source>
        <translation>A forgáspont beállításához kattintson vagy húzzon a modellen</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REACTIVATE</source>
        <translation>A kerék megjelenítéséhez/elrejtéséhez nyomja le a Shift+W billentyűket</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REWIND_EMPTY</source>
        <translation>Nincs visszatekerhető mozgás</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK</source>
        <translation>Húzza abba az irányba, amerre sétálni szeretne</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ORBIT_ROLL</source>
        <translation>A nézet elforgatásához a nézési irány körül tartsa lenyomva a Shift billentyűt</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_WARN</source>
        <translation>A Séta eszközhöz perspektivikus vetítés szükséges</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_DRAW_RECT</source>
        <translation>Rajzolja meg a nézet téglalapját a kurzorral</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_UP_DOWN</source>
        <translation>A magasság módosításához használja a fel/le nyilakat, a gyorsításhoz a '+' billentyűt</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_CENTER</source>
        <translation>KÖZÉPPONT</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_FOCUS</source>
        <translation>FÓKUSZ</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_PIVOT</source>
        <translation>FORGÁSPONT</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_TARGET</source>
        <translation>CÉL</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_BACK</source>
        <translation>Kezdet</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_FORWARD</source>
        <translation>Felszín</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_DOWN</source>
        <translation>Alul</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_UP</source>
        <translation>Felül</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_CENTER</source>
        <translation>Középpont eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_FORWARD</source>
        <translation>Előre/hátra eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOK</source>
        <translation>Körülnézés eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ORBIT</source>
        <translation>Keringés eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_PAN</source>
        <translation>Pásztázás eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_REWIND</source>
        <translation>Visszatekerés eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_UPDOWN</source>
        <translation>Fel/le eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_WALK</source>
        <translation>Séta eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOM</source>
        <translation>Nagyítás eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOMRECT</source>
        <translation>Nagyítási ablak eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOKAT</source>
        <translation>Rátekintés eszköz</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_CENTER</source>
        <translation>Középpont</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_FORWARD</source>
        <translation>Előre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_HEIGHT</source>
        <translation>Fel/le</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_LOOK</source>
        <translation>Körülnézés</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ORBIT</source>
        <translation>Keringés</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_PAN</source>
        <translation>Pásztázás</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_REWIND</source>
        <translation>Visszatekerés</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_WALK</source>
        <translation>Séta</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ZOOM</source>
        <translation>Nagyítás</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_UCS_WORLDSPACE</source>
        <translation>Világtér</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_HOME</source>
        <translation>Kezdőnézet</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_LOCK</source>
        <translation>Rögzítés a kijelöléshez</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_PART</source>
        <translation>Kattintás vagy húzás</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_COMPASS</source>
        <translation>Húzás</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_CONTEXT</source>
        <translation>Helyi menü</translation>
    </message>
    <message>
        <source>ID_STR_SEQUENCE_NAME_FORMAT</source>
        <translation>#%d. szekvencia</translation>
    </message>
    <message>
        <source>ID_STR_SHOT_NAME_FORMAT</source>
        <translation>#%d. felvétel</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SHOT</source>
        <translation>Felvétel lejátszása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SEQUENCE</source>
        <translation>Szekvencia lejátszása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_STORY</source>
        <translation>Történet lejátszása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PAUSE</source>
        <translation>Szünet</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_STOP</source>
        <translation>Leállítás</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_ON</source>
        <translation>Ismétlés bekapcsolása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_OFF</source>
        <translation>Ismétlés kikapcsolása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_CLOSE</source>
        <translation>A Pelmara bezárása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_TARGET</source>
        <translation>Ugrás a helyre</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SEQUENCE</source>
        <translation>Új szekvencia létrehozása</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SHOT</source>
        <translation>Új felvétel létrehozása</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CLOSE</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CUSTOMIZE</source>
        <translation>Testreszabás</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_GRIP</source>
        <translation>Húzás</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MORE</source>
        <translation>További vezérlők</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_NADRIX</source>
        <translation>Nadrix</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_FULLNAVWHEEL</source>
        <translation>Teljes navigációs kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINFULLNAVWHEEL</source>
        <translation>Teljes mini navigációs kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINIVIEWOBJECT</source>
        <translation>Mini objektumnézet-kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINITOURBUILDING</source>
        <translation>Mini épületbejárás-kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYVIEWOBJECT</source>
        <translation>Objektumnézet-kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYTOURBUILDING</source>
        <translation>Épületbejárás-kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_2DWHEEL</source>
        <translation>2D kerék</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_PELMARA</source>
        <translation>Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_WALK_WARN</source>
        <translation>A Séta módhoz perspektivikus vetítés szükséges</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_FLY_WARN</source>
        <translation>A Repülés módhoz perspektivikus vetítés szükséges</translation>
    </message>
</context>
</TS>
