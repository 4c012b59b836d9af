#include "StudioConstants.h"

#include <QCoreApplication>
#include <QObject>

namespace kvon {

const QString DATA_IMPORT_TITLE = QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Data Import"));
const QString DATA_IMPORT_PERMISSION_TEXT = QStringLiteral(QT_TRANSLATE_NOOP(
    "QObject", "This feature requires an Internet connection and an Corvane 360 account. By clicking \"Send\", "
               "you will be transmitting data to Terrovan cloud-based services."));
const QString SEND_BUTTON_TEXT = QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Send"));
const QString CANCEL_BUTTON_TEXT = QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Cancel"));

const QString KEY_DATA_IMPORT_MRU = QStringLiteral("DataImportMru");
const QString KEY_SERVICE_NAMES = QStringLiteral("ServiceNames");
const QString KEY_SERVICE_NAME = QStringLiteral("ServiceName");
const QString KEY_USER_NAMES = QStringLiteral("UserNames");
const QString KEY_USER_NAME = QStringLiteral("UserName");
const QString KEY_GROUP_MRU_DATA = QStringLiteral("GroupMruData");
const QString KEY_MRU_PROVIDER = QStringLiteral("MruProvider");
const QString KEY_MRU_DIRECTORY = QStringLiteral("MruDirectory");

QMap<QString, QString> RememberedPasswords;

// Looked up now, before any translator exists: these keep their source text.
const QString DEFAULT_VERSION_TEXT = QObject::tr("Default version");

const QString KEY_NEW_CITY_DIALOG = QStringLiteral("NewCityDialog");
const QString KEY_ROAD_DESIGN_STANDARDS = QStringLiteral("RoadDesignStandards");
const QString KEY_DRIVING_DIRECTION = QStringLiteral("DrivingDirection");
const QString KEY_FILTER_STANDARDS_FOR_UNIT_TYPE = QStringLiteral("FilterStandardsForUnitType");
const QString STORAGE_CLOUD_TEXT = QObject::tr("Corvane 360");
const QString STORAGE_LOCAL_TEXT = QObject::tr("My Computer");

const QString KEY_SHOW_USER_FEEDBACK_AGREEMENT = QStringLiteral("ShowUserFeedbackAgreement");

const std::string SIZE_UNIT_KB = QCoreApplication::translate("kvon::ModelBrowser", "KB", "Unit: Kilobyte").toStdString();
const std::string SIZE_UNIT_MB = QCoreApplication::translate("kvon::ModelBrowser", "MB", "Unit: Megabyte").toStdString();
const std::string SIZE_UNIT_GB = QCoreApplication::translate("kvon::ModelBrowser", "GB", "Unit: Gigabyte").toStdString();

const std::string RENDERING_CLIENT_NAME = "ChronellWidget";
const std::string NO_TIMELINE_ID;

const QString NO_ENTRY_POINT = QStringLiteral("NO_ENTRY_POINT");

} // namespace kvon
