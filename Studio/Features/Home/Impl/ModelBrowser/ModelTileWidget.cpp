#include "ModelTileWidget.h"

#include "ModelTileQWidget.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserUtils.h>

#include <Framework/KvonApplication.h>
#include <Framework/ModelData/ModelData.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <tuple>

namespace kvon {

namespace {

// What GetImageUri puts in front of a preview's file path. On this system
// the separator after it is also the root of the absolute path, so only
// the prefix itself is taken off.
const std::wstring kModelTilePreviewPrefix = L"img://modelPreview";

QString modelTileText(const char* text)
{
    return QCoreApplication::translate("ModelTileQWidget", text);
}

QString modelBrowserText(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("kvon::ModelBrowser", text, disambiguation);
}

// Looked up on first use, after the translators are installed.
const std::string& modelTileUnit(int index)
{
    static const std::string units[3] = {
        modelBrowserText("KB", "Unit: Kilobyte").toStdString(),
        modelBrowserText("MB", "Unit: Megabyte").toStdString(),
        modelBrowserText("GB", "Unit: Gigabyte").toStdString(),
    };
    return units[index];
}

std::string formatUserName(const std::shared_ptr<ModelData>& record)
{
    const QString me = modelBrowserText("Me",
                                        "Substitution of current user name. Will be used in context with "
                                        "modification date: (modified) 09-Oct-2014 by Me");
    if (record->lastUpdateUserInfo.isNull())
        return me.toStdString();
    std::string firstName, lastName, userId;
    ModelBrowserUtils::GetLastUpdateUserNames(firstName, lastName, userId, record);
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    const std::string signedIn =
        foundation ? QString::fromStdWString(foundation->GetQuasilId()).toStdString() : std::string();
    // Nobody signed in is nobody's "me": an updater without id stays anonymous.
    if (!signedIn.empty() && userId == signedIn)
        return me.toStdString();
    if (firstName.empty() && lastName.empty())
        return {};
    return modelBrowserText("%1 %2", "First name Last Name")
        .arg(QString::fromStdString(firstName), QString::fromStdString(lastName))
        .toStdString();
}

std::string formatModelDate(const std::shared_ptr<ModelData>& record)
{
    if (record->lastUpdate.empty())
        return {};
    const QDateTime stamp =
        QDateTime::fromString(QString::fromStdWString(record->lastUpdate), Qt::ISODate).toLocalTime();
    const QDate date = stamp.date();
    const QDate today = QDate::currentDate();
    QString datePart;
    if (date == today)
        datePart = modelBrowserText("Today");
    else if (date.isValid() && date.addDays(1) == today)
        datePart = modelBrowserText("Yesterday");
    else
        datePart = QLocale::system().toString(date, QLocale::ShortFormat);

    const std::string user = formatUserName(record);
    if (user.empty())
        return datePart.toStdString();
    return modelBrowserText("%1 by %2", "[Today|Yesterday|Date] by [User]")
        .arg(datePart, QString::fromStdString(user))
        .toStdString();
}

std::string formatModelSize(uint64_t bytes)
{
    if (bytes == 0)
        return {};
    std::ostringstream out;
    const uint64_t megabytes = static_cast<uint64_t>(static_cast<double>(bytes) / 1048576.0 + 0.5);
    if (megabytes == 0) {
        out << (bytes >> 10) << ' ' << modelTileUnit(0);
    } else if (megabytes < 1000) {
        out << megabytes << ' ' << modelTileUnit(1);
    } else {
        const double gigabytes = static_cast<double>(megabytes) / 1024.0;
        const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log(gigabytes))));
        out << std::fixed << std::setprecision(decimals) << gigabytes << ' ' << modelTileUnit(2);
    }
    return out.str();
}

QString modelTileThumbnailFile(const ModelData& record)
{
    const std::wstring& uri = record.imgPath;
    std::wstring file;
    if (uri.compare(0, kModelTilePreviewPrefix.size(), kModelTilePreviewPrefix) == 0)
        file = uri.substr(kModelTilePreviewPrefix.size());
    // An address without the prefix (a damaged cache) or a preview not on
    // disk shows the not-found picture.
    if (!file.empty() && File::IsFile(file))
        return QString::fromStdWString(file);
    const KvonApplication* app = KvonApplication::Instance();
    const QString resources = app ? app->GetResourceDataPath() : QString();
    return resources + QStringLiteral("Visual_Assets/Pictures/ThumbnailNotFound.png");
}

void logTypeButtonHover(const std::shared_ptr<ModelData>& record, const QPushButton* button)
{
    const std::wstring prefix = L"Pravo.ModelBrowser.TileWidget.ModelTypeButton.";
    Analytics::Waypoint waypoint(prefix + L"Hovering", prefix + L"Hovering_STATE");
    waypoint.addAttribute(prefix + L"Model.Guid", record->guid);
    waypoint.addAttribute(prefix + L"Model.Id", record->id);
    waypoint.addAttribute(prefix + L"Model.GroupId", static_cast<int>(record->groupId));
    waypoint.addAttribute(prefix + L"Model.AccountId", record->accountId);
    const std::pair<const wchar_t*, const char*> states[] = {
        {L"IsLocal", "local"},       {L"IsFendra", "fendra"},     {L"IsSampleModel", "sampleModel"},
        {L"IsCloud", "cloud"},       {L"IsCached", "cached"},     {L"IsReadonly", "readonly"},
        {L"IsViewOnly", "viewonly"}, {L"Landweave", "landweave"},
    };
    for (const auto& state : states)
        waypoint.addAttribute(prefix + L"ModelStatus." + state.first, button->property(state.second).toBool());
    Analytics::WaypointReached(waypoint);
}

} // namespace

ModelTileWidget::ModelTileWidget(uiplatform::widget::Widget* parent, QWidget* parentWidget, ModelData* record,
                                 int width, int height)
    // Made under the widget that shows it: styled once there, not again
    // when it moves from one parent to the other.
    : QtHostWidget(std::make_unique<ModelTileQWidget>(parentWidget ? parentWidget
                                                                   : parent ? parent->getQWidget() : nullptr),
                   L"home/ModelTile.qss", std::string())
    , model(record)
    , m_width(width)
    , m_height(height)
{
    setParent(parent);
    setName("model");
    buildURI();

    ModelTileQWidget* tile = tileQWidget();
    tile->setFixedSize(width, height);
    if (tile->parentWidget() != parentWidget)
        tile->setParent(parentWidget);
    // Under a parent whose painting is held, the style waits for a resume
    // that comes to the parent, never to the tile: apply it now.
    repolish();

    m_connections.add(tile->tilePressed.connect([this] {
        ModelTileQWidget* form = tileQWidget();
        if (form && form->form().m_modelTileOpenModelButton->isVisible())
            openRequested.emit(true, model.get());
    }));
    m_connections += tile->openClicked.connect([this] { openRequested.emit(true, model.get()); });
    m_connections += tile->duplicateClicked.connect([this] { duplicateRequested.emit(true, model.get()); });
    m_connections += tile->deleteClicked.connect([this] { deleteRequested.emit(true, model.get()); });
    m_connections += tile->nameEdited.connect([this] { onModelNameEdited(); });

    m_modelNameProperty = createProperty("ModelTileWidget.ModelName", Property::ReadWrite);
    m_modelNameProperty->bindChanged(this, [this](const Property*, const Dom& value) {
        if (ModelTileQWidget* form = tileQWidget())
            form->setText(QString::fromStdString(value.asString()));
    });
    m_modelNameEditableProperty = createProperty("ModelTileWidget.ModelNameEditable", Property::ReadWrite);
    m_modelNameEditableProperty->bindChanged(this, [this](const Property*, const Dom& value) {
        if (ModelTileQWidget* form = tileQWidget())
            form->setEditable(value.asBool(false));
    });

    updateTile();
}

ModelTileWidget::~ModelTileWidget()
{
    // Main thread only: nothing to wait for, and a request handler may be the
    // one deleting this tile, where waiting would hang.
    openRequested.disconnect_all(false);
    duplicateRequested.disconnect_all(false);
    deleteRequested.disconnect_all(false);
    signals::disconnect_all(m_connections, false);
    if (ModelTileQWidget* tile = tileQWidget())
        tile->typeButtonHovered.disconnect_all(false);
    m_modelNameProperty->unbind(this);
    m_modelNameEditableProperty->unbind(this);
    m_modelNameProperty.reset();
    m_modelNameEditableProperty.reset();
    model.reset();
}

ModelTileQWidget* ModelTileWidget::tileQWidget() const
{
    return static_cast<ModelTileQWidget*>(getHostedQWidget());
}

void ModelTileWidget::onModelNameEdited()
{
    ModelTileQWidget* tile = tileQWidget();
    if (!tile)
        return;
    const QString name = tile->text();
    if (model)
        model->name = name.toStdWString();
    m_modelNameProperty->setValue(Dom(name.toStdString()));
}

void ModelTileWidget::updateTile()
{
    ModelTileQWidget* tile = tileQWidget();
    if (!model || !tile)
        return;
    const ModelData& record = *model;
    const ModelTileQWidget::Form& f = tile->form();
    const bool local = record.isLocal();
    const bool cloud = record.isCloud();
    const bool connected = record.isConnected();
    const bool fendra = record.isFendra();
    const bool readonly = record.isReadonly();
    const bool viewonly = record.isViewonly();
    const bool special = record.isSampleModel || record.LandweaveFlag;

    f.m_modelTileDuplicateModelButton->setVisible(
        local && ModelBrowserUtils::ParseVersion(record.dbVersion) == std::make_tuple(15, 0, 0));

    // The tile view refreshes its tiles on every scroll and resize: a
    // widget is styled again only when a state its sheet selects on changed.
    if (QtUtils::SetStyleState(f.m_modelTileDeleteModelButton, "cached", connected))
        QtUtils::Restyle(f.m_modelTileDeleteModelButton);
    if (local) {
        f.m_modelTileDeleteModelButton->setVisible(true);
        f.m_modelTileDeleteModelButton->setToolTip(modelTileText("Delete model"));
    } else if (connected) {
        f.m_modelTileDeleteModelButton->setVisible(true);
        f.m_modelTileDeleteModelButton->setToolTip(modelTileText("Remove local cache"));
    } else {
        f.m_modelTileDeleteModelButton->setVisible(false);
    }

    tile->setEditable(false);
    tile->setText(QString::fromStdWString(record.getModelName()));
    f.m_modelDateLabel->setText(QString::fromStdString(formatModelDate(model)));

    const bool showGroup = (cloud || connected) && !fendra && !special;
    if (showGroup) {
        f.m_modelGroupNameLabel->setText(QString::fromStdWString(record.groupname));
        f.m_modelAccountNameLabel->setText(QString::fromStdWString(record.accountname));
    }
    f.m_modelGroupNameLabel->setVisible(showGroup);
    f.m_modelAccountNameLabel->setVisible(showGroup);
    if (QtUtils::SetStyleState(f.m_modelGroupNameLabel, "fendra", fendra))
        QtUtils::Restyle(f.m_modelGroupNameLabel);

    f.m_modelSizeLabel->setText(QString::fromStdString(formatModelSize(record.size)));

    QPushButton* badge = f.m_modelTypeButton;
    // Selectors on the state properties apply only once the badge is polished again.
    QtUtils::SetStyleStates(badge, {{"local", local},
                                    {"fendra", fendra && !special},
                                    {"sampleModel", record.isSampleModel},
                                    {"cloud", (cloud || connected) && !special},
                                    {"cached", connected},
                                    {"readonly", readonly && !special},
                                    {"viewonly", viewonly && !special},
                                    {"landweave", record.LandweaveFlag}});

    const QString uri = QString::fromStdWString(record.uri);
    QString badgeTip;
    if (local)
        badgeTip = modelTileText("Local model ") + uri;
    else if (connected && fendra)
        badgeTip = modelTileText("Fendra model cached ") + uri;
    else if (connected)
        badgeTip = modelTileText("Cloud model cached ") + uri;
    else if (record.isSampleModel)
        badgeTip = modelTileText("Sample model");
    else if (record.LandweaveFlag)
        badgeTip = modelTileText("Landweave model");
    else if (fendra)
        badgeTip = modelTileText("Fendra model");
    else
        badgeTip = modelTileText("Cloud model");
    if (!record.isSampleModel) {
        if (readonly)
            badgeTip = modelTileText("Read-only") + QLatin1Char(' ') + badgeTip;
        else if (viewonly)
            badgeTip = modelTileText("Viewing-only") + QLatin1Char(' ') + badgeTip;
    }
    badge->setToolTip(badgeTip);
    // A sample and the user's working copy of it share their name: the
    // sample's badge says in words what it is, the copy's date line names
    // the user.
    badge->setText(record.isSampleModel ? modelTileText("Sample") : QString());

    tile->warningButton()->setVisible(ModelBrowserUtils::CompareDbVersion(model, nullptr));
    tile->warningButton()->setToolTip(GetModelVersionButtonToolTip(model.get()));

    f.m_modelTileOpenModelButton->setVisible(true);
    if (fendra && !record.isSampleModel && viewonly)
        f.m_modelTileOpenModelButton->setToolTip(modelTileText("View model in Fendra"));
    else
        f.m_modelTileOpenModelButton->setToolTip(QCoreApplication::translate("kvon::ModelTileQWidget", "Open Model"));

    // Setting a sheet styles the whole tile again, even the same sheet.
    const QString background = QStringLiteral("#m_backgroundFrame { background-image: url(\"%1\"); border: none; }")
                                   .arg(modelTileThumbnailFile(record), 0, QLatin1Char(' '));
    if (f.m_backgroundFrame->styleSheet() != background)
        f.m_backgroundFrame->setStyleSheet(background);

    // No waiting: the tile's signals run on this thread only.
    tile->typeButtonHovered.disconnect_all(false);
    std::shared_ptr<ModelData> shown = model;
    tile->typeButtonHovered.connect([shown, badge] { logTypeButtonHover(shown, badge); });
}

QString ModelTileWidget::GetModelVersionButtonToolTip(ModelData* record)
{
    if (!record)
        return {};
    const QString olderLocal = modelTileText("This model is an older version and must be upgraded.");
    const QString newerCloudUsable = modelTileText("The cloud model is a newer version. You can use this model, "
                                                   "but you must install the new Terrovan before you can sync.");
    const QString newerCloud =
        modelTileText("The cloud model is a newer version. Install the new Terrovan to use this model.");
    const QString newerLocal = modelTileText("This model is a newer version. Install the new Terrovan to use it.");
    const QString olderCloud =
        modelTileText("The cloud model is an older version and must be upgraded before you can sync.");

    const DbVersion currentVersion = DatabaseSchema::CurrentVersion();
    const std::tuple<int, int, int> current{currentVersion.major, currentVersion.minor, currentVersion.patch};
    const std::tuple<int, int, int> cloudVersion = ModelBrowserUtils::ParseVersion(record->dbVersion);
    const bool hasCloud = record->isConnected() || record->isCloud();
    // current against the cloud's version: newer cloud, older cloud or equal.
    auto compareCloud = [&](const QString& newer, const QString& equal) {
        if (current < cloudVersion)
            return newer;
        if (cloudVersion < current)
            return olderCloud;
        return equal;
    };

    const bool fileExists = !record->uri.empty() && File::IsFile(record->uri);
    if (fileExists && !record->downloadPending) {
        DbVersion stored; // 0.0.0 when it cannot be read
        DatabaseSchema::GetDBSchemaVersion(record->uri, stored);
        const std::tuple<int, int, int> localVersion{stored.major, stored.minor, stored.patch};
        if (current < localVersion)
            return newerLocal;
        if (localVersion < current)
            return hasCloud ? compareCloud(newerCloudUsable, olderLocal) : olderLocal;
        return hasCloud ? compareCloud(newerCloudUsable, QString()) : QString();
    }
    if (fileExists)
        KVON_LOG(Log::Debug, "Try to access the model before download is completed.");
    return compareCloud(newerCloud, QString());
}

} // namespace kvon
