// The requests the canvas UI sends to the main window, and the window's
// commands that are neither model files nor docks: preferences, the attribute
// filter, the getting-started pages and the camera step.

#include "StudioWindowRequests.h"

#include <Studio/CityPropertiesDialog.h>
#include <Studio/MainWindow/StudioNotAvailableNotice.h>
#include <Studio/ModelExportDialog.h>
#include <Framework/M3DFileExportConfig.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/Preferences/AppPreferencesDialog.h>
#include <Studio/Preferences/DataTranslationPrefsPage.h>
#include <Studio/Preferences/GeneralAppPrefsPage.h>
#include <Studio/Preferences/GeneratorPrefsPage.h>
#include <Studio/Preferences/NavPrefsPage.h>
#include <Studio/Preferences/PointCloudPrefsPage.h>
#include <Studio/Preferences/UnitsConfigPrefsPage.h>
#include <Studio/Preferences/VizPrefsPage.h>
#include <Framework/Utils/SettingUtil.h>
#include <Framework/Widgets/Theming/PointCloudShadingModel.h>

#include <Framework/KvonApplication.h>
#include <Framework/ExpressionEditor/KVONExpressionEditor.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Flarex/Debugger.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>

namespace kvon {

namespace {

const char kRequestsRecentModelsKey[] = "Mru.Cities";
// Translations may point it elsewhere (GetUrl reads it through "URL").
const char kRequestsGettingStartedUrl[] = "https://help.corvane.com/terrovan/getting-started";

// The text argument of a debug request: empty when missing or not a text.
std::string requestsText(const kvon::Dom& args)
{
    return args[0].asString();
}

void requestsLogAt(kvon::Log::Level level, const std::string& text)
{
    KVON_LOG(level, text);
    kvon::ui::Debugger* debugger = kvon::ui::Debugger::Instance();
    if (debugger && debugger->available())
        debugger->log(level, text);
}

// Which feature classes a filter may select.
bool requestsFilterableClassType(kvon::ClassType type, bool landAreas)
{
    if (type == kvon::ClassType_LandArea)
        return landAreas;
    return type == kvon::ClassType_TerrainOverlay || kvon::IsListedFeatureClassType(type);
}

// The model's name as a file name in the export folder: characters no model
// name may have (a separator among them) become "_", so the name cannot
// lead out of the folder.
QString requestsExportBaseName(const KvonModel* model)
{
    QString name = model ? model->Name().trimmed() : QString();
    const QString invalid = QString::fromWCharArray(api::CoreModel::InvalidNameCharacters());
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || invalid.contains(c))
            c = QLatin1Char('_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Export");
    return name;
}

} // namespace

StudioWindowRequests::StudioWindowRequests(StudioMainWindow& window)
    : m_window(window)
{
}

StudioWindowRequests::~StudioWindowRequests() = default;

void StudioWindowRequests::Register()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    CmdDispatch& dispatch = app->CmdHandler();

    dispatch.AddHandler("ID_App_Recent", [](const Dom& args) {
        const int64_t index = args[0].asInt(0);
        // The request may come from any thread and must not wait for the open.
        MainThread::InvokeAsync(
            [index] {
                KvonApplication* application = KvonApplication::Instance();
                if (!application)
                    return;
                const QStringList recent = application->GetMRUStringList(QLatin1String(kRequestsRecentModelsKey));
                if (index < 0 || index >= recent.size())
                    return;
                application->OpenDocument(recent.at(static_cast<int>(index)), true, false, false, nullptr);
            },
            MainThread::Normal);
    });

    // The movie names the UI by its uid first, then the command; what
    // follows is the command's own arguments.
    dispatch.AddHandler("ID_BindableUI_CmdThroat", [](const Dom& args) {
        const std::wstring uid = Utf8ToW(args[0].asString());
        const std::string command = args[1].asString();
        Dom forwarded = Dom::Array();
        for (size_t i = 2; i < args.size(); ++i)
            forwarded.append(args[i]);
        FlarexBindableUIManager::Instance().dispatchCommand(uid, command, forwarded);
    });

    dispatch.AddHandler("ID_Debug_Info",
                        [](const Dom& args) { requestsLogAt(Log::Info, requestsText(args)); });
    dispatch.AddHandler("ID_Debug_Warn",
                        [](const Dom& args) { requestsLogAt(Log::Warning, requestsText(args)); });
    dispatch.AddHandler("ID_Debug_Error",
                        [](const Dom& args) { requestsLogAt(Log::Error, requestsText(args)); });

    dispatch.AddHandler("ID_Debug_ToConsole", [](const Dom& args) {
        const std::string text = requestsText(args);
        // UTF-8 through the narrow stream: standard error is byte-oriented
        // once anything narrow was written to it, and then a wide write
        // would be lost.
        std::cerr << text << std::endl;
        ui::Debugger* debugger = ui::Debugger::Instance();
        if (debugger && debugger->available())
            debugger->log(text);
    });
}

void StudioWindowRequests::ShowAppPreferences()
{
    // Fresh pages on every opening, so each loads the stored values again.
    AppPreferencesDialog dialog(&m_window);
    auto addPage = [&dialog](auto* page) {
        if (!dialog.addPreferencePage(page, static_cast<IAppPreferencesPageHandler*>(page)))
            delete page; // refused pages stay the caller's
    };
    addPage(new GeneralAppPrefsPage);
    addPage(new NavPrefsPage);
    addPage(new GeneratorPrefsPage);
    addPage(new UnitsConfigPrefsPage);
    addPage(new VizPrefsPage);
    addPage(new DataTranslationPrefsPage);
    addPage(new PointCloudPrefsPage);
    if (dialog.exec() != QDialog::Accepted)
        return;

    SettingUtil::ApplyGlobalSettings();
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view)
        return;
    if (KvonDocument* document = view->Document()) {
        if (PointCloudShadingModel* pointClouds = document->GetPointCloudShadingModel()) {
            QSettings* settings = app->UserSettings();
            pointClouds->setLODReduction(settings ? settings->value(QStringLiteral("PointCloud/LOD"), 0).toInt() : 0);
            pointClouds->setPointSize(settings ? settings->value(QStringLiteral("PointCloud/POINTSIZE"), 1).toInt() : 1);
        }
    }
    SettingUtil::ApplyViewSettings(view->GetGC());
}

void StudioWindowRequests::ShowCityProperties()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CityPropertiesDialog dialog(document ? document->Model() : nullptr, &m_window);
    QApplication::restoreOverrideCursor();
    dialog.exec();
}

void StudioWindowRequests::ExportToModelFile()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    QSettings* settings = app ? app->UserSettings() : nullptr;
    if (!document || !settings)
        return;
    const QString key = QStringLiteral("RecentlyUsedMovraExportDir");
    const QString folder = settings->value(key, app->GetUserDataSourcePath()).toString();
    const QString target = QDir::toNativeSeparators(QString::fromStdWString(
        File::AbsoluteFilePath((folder + QLatin1Char('/') + requestsExportBaseName(document->Model())
                                + QStringLiteral(".dae")).toStdWString())));
    auto config = std::make_shared<M3DFileExportConfig>();
    if (!document->SetupModelExport(config.get(), target, GeometryBuffer(5, 0, true), false))
        return; // the document told the user why
    ModelExportDialog dialog(config, document, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings->setValue(key, dialog.exportDirectory());
    document->ExportToFile(config.get());
    KvonModel* model = document->Model();
    Database* db = model ? model->Db() : nullptr;
    ModelExportDialog::reportExportUsage(config, db ? db->GetCoordinateSystem() : nullptr);
}

void StudioWindowRequests::ExportToVexo()
{
    StudioNotAvailableNotice::Show(&m_window, QCoreApplication::translate("kvon::ModelExportDialog", "Export to Vexo"),
                                   QCoreApplication::translate("kvon::ModelExportDialog",
                                                               "Export to the Vexo format is not available."));
}

void StudioWindowRequests::ShowFdoExpressionEditor()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    Database* database = app ? app->GetActiveModelDb() : nullptr;
    const std::shared_ptr<SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;

    const PreviewFeatureManager* previews = PreviewFeatureManager::Get();
    const bool landAreas = previews && previews->isEnabled("LandAreas");
    std::set<ClassID> eligible;
    if (database && selection) {
        selection->getSelectableClassIDs([&](ClassID id) {
            if (requestsFilterableClassType(database->GetClassType(id), landAreas))
                eligible.insert(id);
            return true;
        });
    }

    if (eligible.empty()) {
        const KvonApplication* application = KvonApplication::Instance();
        if (application && application->IsUseDialogsEnabled()) {
            QMessageBox::information(&m_window, StudioMainWindow::tr("No Selectable Feature Classes"),
                                     StudioMainWindow::tr("There must be at least one selectable feature class.\nThe selectability of "
                                        "feature classes can be changed in the Model Explorer."),
                                     QMessageBox::Ok);
        }
        KVON_LOG(Log::Info, "Create Attribute Filter: no selectable feature classes.");
        return;
    }

    std::vector<const fdo::TableDef*> tables;
    std::vector<std::shared_ptr<const fdo::TableDef>> keep;
    QStringList names;
    for (const ClassID id : eligible) {
        names << QString::fromStdWString(database->GetDBClassName(id));
        if (auto def = database->GetTableDef(id)) {
            tables.push_back(def.get());
            keep.push_back(std::move(def));
        }
    }
    const KvonApplication* application = KvonApplication::Instance();
    // The editor is a dialog: a run without dialogs (a script) cannot answer it.
    if (!application || !application->IsUseDialogsEnabled()) {
        KVON_LOG(Log::Info, "Create Attribute Filter: dialogs are off; a filter could select features of: "
                                << names.join(QStringLiteral(", ")).toStdString());
        return;
    }
    KVONExpressionEditor::Config config;
    config.expressionMode = false;
    config.title = StudioMainWindow::tr("Create Attribute Filter");
    KVONExpressionEditor editor(&m_window, config, database, tables);
    if (editor.exec() != QDialog::Accepted)
        return;
    // The document may have closed while the dialog was open.
    document = app->ActiveDocument();
    if (!document || app->GetActiveModelDb() != database || document->GetSelectionSet() != selection)
        return;
    selection->clear(-1);
    const QString text = editor.expression().trimmed();
    if (!text.isEmpty()) {
        // Parsed and bound, never pasted into SQL; a filter that does not
        // parse selects nothing.
        const fdo::Expression filter = fdo::Expression::FromFilterString(text.toStdWString(), nullptr, nullptr);
        if (filter.IsValid() && !filter.IsEmpty())
            for (const ClassID id : eligible) {
                // A class without the attributes the filter names has none of
                // its features selected: it is left out rather than refused.
                const std::shared_ptr<const fdo::TableDef> def = database->GetTableDef(id);
                std::string where;
                std::vector<fdo::Value> binds;
                if (def && filter.ToSql(def.get(), where, binds, nullptr))
                    selection->combineFilter(api::SelectionSet::Add, id, filter);
            }
    }
    document->OnSelectionChanged();
}

void StudioWindowRequests::OpenGettingStartedPage()
{
    if (const KvonApplication* app = KvonApplication::Instance())
        app->OpenUrl(app->GetUrl(kRequestsGettingStartedUrl));
}

int StudioWindowRequests::CalcCameraRaiseLowerDelta()
{
    constexpr int kSmallest = 30;
    constexpr int kLargest = 1500;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    const ICanvas* canvas = view ? view->canvas() : nullptr;
    const ICamera* camera = canvas ? canvas->getCamera() : nullptr;
    if (!camera)
        return kSmallest;

    Vec3d eye = camera->viewPoint().eye;
    Vec3d ground = camera->viewPoint().target;
    const bool found = canvas->findElevationECEF(ground);
    // Heights of an earth-centred scene are measured from the ellipsoid; a
    // model's own coordinates have z up already.
    if (canvas->isGeocentric()) {
        GlobeMath::Geocentric2LL(eye);
        GlobeMath::Geocentric2LL(ground);
    }
    const double height = found ? std::abs(eye[2] - ground[2]) : eye[2];
    const double rounded = std::floor(height + 0.5);
    if (!(rounded >= kSmallest))
        return kSmallest;
    return rounded > kLargest ? kLargest : static_cast<int>(rounded);
}

} // namespace kvon
