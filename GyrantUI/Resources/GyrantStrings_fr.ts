<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Gyrant</name>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CENTER</source>
        <translation>Définir le centre de zoom/d'orbite</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CLOSE</source>
        <translation>Fermer la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_FLY</source>
        <translation></translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOK</source>
        <translation>Regarder autour de votre position actuelle</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_MENU</source>
        <translation>Afficher le menu de la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ORBIT</source>
        <translation>Orbite autour du pivot. Appuyez sur Ctrl pour définir le pivot.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_PAN</source>
        <translation>Déplacer la vue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_REWIND</source>
        <translation>Revenir en arrière dans l'historique des mouvements</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_UPDOWN</source>
        <translation>Monter ou descendre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_WALK</source>
        <translation>Cliquez et faites glisser dans la direction où vous voulez marcher</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOM</source>
        <translation>Zoom à partir de la position du clic. Appuyez sur Ctrl pour zoomer sur le pivot d'orbite.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOMRECT</source>
        <translation>Zoom à partir de la position du clic. Appuyez sur Shift pour une fenêtre de zoom.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOKAT</source>
        <translation>Regarder autour de votre position actuelle. Appuyez sur Shift pour regarder une face.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_CLOSE</source>
        <translation>Fermer la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_FORWARD</source>
        <translation>Cliquez pour définir la cible. Faites glisser pour régler la distance à la cible.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_LOOK</source>
        <translation>Regarder autour de votre position actuelle</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_MENU</source>
        <translation>Afficher le menu de la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_REWIND</source>
        <translation>Revenir en arrière dans l'historique des mouvements</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_UPDOWN</source>
        <translation>Monter ou descendre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_WALK</source>
        <translation>Cliquez et faites glisser dans la direction où vous voulez marcher</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CENTER</source>
        <translation>Définir le centre de zoom/d'orbite</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CLOSE</source>
        <translation>Fermer la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_MENU</source>
        <translation>Afficher le menu de la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ORBIT</source>
        <translation>Se déplacer autour du centre.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_PAN</source>
        <translation>Déplacer la vue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_REWIND</source>
        <translation>Revenir en arrière dans l'historique des mouvements</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOM</source>
        <translation>Se rapprocher ou s'éloigner du centre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOMRECT</source>
        <translation>Se rapprocher ou s'éloigner du centre. Appuyez sur Shift pour définir une fenêtre de zoom.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_LOOK_BOTTOM</source>
        <translation>Appuyez sur les touches fléchées pour vous déplacer</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_IN</source>
        <translation>Changez le point central pour zoomer davantage</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_OUT</source>
        <translation>Zoom arrière maximal atteint</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ON_OBJECT</source>
        <translation>Cliquez ou faites glisser sur le modèle pour définir le pivot</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REACTIVATE</source>
        <translation>Appuyez sur Shift+W pour afficher/masquer la roue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REWIND_EMPTY</source>
        <translation>Aucun mouvement à rembobiner</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK</source>
        <translation>Faites glisser dans la direction où vous voulez marcher</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ORBIT_ROLL</source>
        <translation>Maintenez la touche Shift enfoncée pour faire rouler la vue</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_WARN</source>
        <translation>L'outil Marcher nécessite une projection en perspective</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_DRAW_RECT</source>
        <translation>Tracez le rectangle de vue avec le curseur</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_UP_DOWN</source>
        <translation>Flèches haut/bas pour régler la hauteur, touche '+' pour accélérer</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_CENTER</source>
        <translation>CENTRE</translation>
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
        <translation>CIBLE</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_BACK</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_FORWARD</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_DOWN</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_UP</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_CENTER</source>
        <translation>Outil Centre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_FORWARD</source>
        <translation>Outil Avancer/Reculer</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOK</source>
        <translation>Outil Regarder</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ORBIT</source>
        <translation>Outil Orbite</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_PAN</source>
        <translation>Outil Panoramique</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_REWIND</source>
        <translation>Outil Rembobiner</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_UPDOWN</source>
        <translation>Outil Monter/Descendre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_WALK</source>
        <translation>Outil Marcher</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOM</source>
        <translation>Outil Zoom</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOMRECT</source>
        <translation>Outil Fenêtre de zoom</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOKAT</source>
        <translation>Outil Regarder vers</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_CENTER</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_FORWARD</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_HEIGHT</source>
        <translation>Monter/Descendre</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_LOOK</source>
        <translation>Regarder</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ORBIT</source>
        <translation>Orbite</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_PAN</source>
        <translation>Panoramique</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_REWIND</source>
        <translation>Rembobiner</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_WALK</source>
        <translation>Marcher</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ZOOM</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_UCS_WORLDSPACE</source>
        <translation>Espace global</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_HOME</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_LOCK</source>
        <translation>Verrouiller sur la sélection</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_PART</source>
        <translation>Cliquer ou faire glisser</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_COMPASS</source>
        <translation>Faire glisser</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_CONTEXT</source>
        <translation>Menu contextuel</translation>
    </message>
    <message>
        <source>ID_STR_SEQUENCE_NAME_FORMAT</source>
        <translation>Séquence #%d</translation>
    </message>
    <message>
        <source>ID_STR_SHOT_NAME_FORMAT</source>
        <translation>Plan #%d</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SHOT</source>
        <translation>Lire le plan</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SEQUENCE</source>
        <translation>Lire la séquence</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_STORY</source>
        <translation>Lire l'histoire</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PAUSE</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_STOP</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_ON</source>
        <translation>Activer la lecture en boucle</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_OFF</source>
        <translation>Désactiver la lecture en boucle</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_CLOSE</source>
        <translation>Fermer Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_TARGET</source>
        <translation>Aller à l'emplacement</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SEQUENCE</source>
        <translation>Créer une séquence</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SHOT</source>
        <translation>Créer un plan</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CLOSE</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CUSTOMIZE</source>
        <translation>Personnaliser</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_GRIP</source>
        <translation>Faire glisser</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MORE</source>
        <translation>Plus de commandes</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_NADRIX</source>
        <translation>Nadrix</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_FULLNAVWHEEL</source>
        <translation>Roue de navigation complète</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINFULLNAVWHEEL</source>
        <translation>Mini roue de navigation complète</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINIVIEWOBJECT</source>
        <translation>Mini roue Observation d'objet</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINITOURBUILDING</source>
        <translation>Mini roue Visite de bâtiment</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYVIEWOBJECT</source>
        <translation>Roue Observation d'objet</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYTOURBUILDING</source>
        <translation>Roue Visite de bâtiment</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_2DWHEEL</source>
        <translation>Roue 2D</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_PELMARA</source>
        <translation>Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_WALK_WARN</source>
        <translation>Le mode Marche nécessite une projection en perspective</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_FLY_WARN</source>
        <translation>Le mode Vol nécessite une projection en perspective</translation>
    </message>
</context>
</TS>
