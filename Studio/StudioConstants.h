#pragma once

// Named constants that the studio's features share with the stored settings,
// with other libraries and with the user: settings keys that fix the layout
// of stored settings, texts and identifiers, and the process-wide map of
// remembered passwords. They are made while the library loads (before the
// application object exists) and go when it unloads.
//
// Texts "looked up at load" went through Qt's translation lookup while the
// library loaded, before any translator was installed, so they keep the text
// given here whatever translator comes later. The other texts are stored
// untranslated; whoever shows them translates them.
//
// Elsewhere: the single-instance key with StudioApp, the colours of the dark
// style with RozuzDarkStyle.

#include <QMap>
#include <QString>

#include <string>

namespace kvon {

// ---------------------------------------------------------------------------
// Data import: the cloud-permission prompt. Untranslated; shown translated in
// the context "QObject".

extern const QString DATA_IMPORT_TITLE;           // "Data Import", also the title of the other data-import boxes
extern const QString DATA_IMPORT_PERMISSION_TEXT; // the prompt's text
extern const QString SEND_BUTTON_TEXT;            // "Send", the first button
extern const QString CANCEL_BUTTON_TEXT;          // "Cancel", the second button

// ---------------------------------------------------------------------------
// Data import: the recently used entries of the connection widgets, in the
// user settings:
//
//   DataImportMru/<widget name>/ServiceNames[i]/ServiceName
//                              /ServiceNames[i]/UserNames[j]/UserName
//                              /GroupMruData/<key>               group with the empty name
//                              /GroupMruData/<group>/<key>       named groups

extern const QString KEY_DATA_IMPORT_MRU; // "DataImportMru"
extern const QString KEY_SERVICE_NAMES;   // "ServiceNames", settings array
extern const QString KEY_SERVICE_NAME;    // "ServiceName"
extern const QString KEY_USER_NAMES;      // "UserNames", settings array
extern const QString KEY_USER_NAME;       // "UserName"
extern const QString KEY_GROUP_MRU_DATA;  // "GroupMruData"
extern const QString KEY_MRU_PROVIDER;    // "MruProvider", in the group with the empty name
extern const QString KEY_MRU_DIRECTORY;   // "MruDirectory", in the group of its provider

// Passwords that the user asked the connection widgets to remember, for the
// life of the process; never written anywhere. Empty at every start. Main
// thread only.
extern QMap<QString, QString> RememberedPasswords;

// ---------------------------------------------------------------------------
// Web-service connection

// "Default version", looked up at load (context "QObject"): the first item of
// the version box, which stands for version 1.1.0.
extern const QString DEFAULT_VERSION_TEXT;

// ---------------------------------------------------------------------------
// New-model and model-properties dialogs: the user settings group
// "NewCityDialog" and the storage locations.

extern const QString KEY_NEW_CITY_DIALOG;                // "NewCityDialog"
extern const QString KEY_ROAD_DESIGN_STANDARDS;          // "RoadDesignStandards", text
extern const QString KEY_DRIVING_DIRECTION;              // "DrivingDirection", bool, default true (right side)
extern const QString KEY_FILTER_STANDARDS_FOR_UNIT_TYPE; // "FilterStandardsForUnitType", bool, default true
extern const QString STORAGE_CLOUD_TEXT;                 // "Corvane 360", looked up at load (context "QObject")
extern const QString STORAGE_LOCAL_TEXT;                 // "My Computer", looked up at load (context "QObject")

// ---------------------------------------------------------------------------
// Home screen and model browser

// "ShowUserFeedbackAgreement": bool in the user settings, default true.
extern const QString KEY_SHOW_USER_FEEDBACK_AGREEMENT;

// Unit words of the model tiles' size text (UTF-8), looked up at load in the
// context "kvon::ModelBrowser" with the disambiguations "Unit: Kilobyte",
// "Unit: Megabyte" and "Unit: Gigabyte".
extern const std::string SIZE_UNIT_KB;
extern const std::string SIZE_UNIT_MB;
extern const std::string SIZE_UNIT_GB;

// ---------------------------------------------------------------------------
// Storyboard widget

// "ChronellWidget": the name under which the widget tells the timeline model
// whether it renders.
extern const std::string RENDERING_CLIENT_NAME;
// Empty: no storyboard or no item.
extern const std::string NO_TIMELINE_ID;

// ---------------------------------------------------------------------------
// Script tooltips

// "NO_ENTRY_POINT": the entry point of a tooltip script that is run as a whole.
extern const QString NO_ENTRY_POINT;

} // namespace kvon
