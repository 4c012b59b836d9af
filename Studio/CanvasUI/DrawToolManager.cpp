#include "DrawToolManager.h"

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/CanvasUI/UtilityBar.h>
#include <Studio/ContentUI/DrainageUICatalogContentManager.h>
#include <Studio/Drainage/PavementDrainageDrawTool.h>
#include <Studio/StudioFeature.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/NavToolsUnlocked.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/BarrierDrawTool.h>
#include <Framework/Tools/DrawTools/BuildingPadDrawTool.h>
#include <Framework/Tools/DrawTools/DrainageBasinDrawTool.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_MarrowUI/MarrowUiUtils.h>
#include <Oriv_MarrowUI/StyleModel.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace kvon {

namespace {

const char* const kDrawToolsFolder = "DrawTools/";
const char* const kDrawToolsVersionFile = "DrawTools.json.version";
const char* const kToolIndex = "toolIndex";
const char* const kEditCommand = "Tools.Edit";

struct DrawToolManagerText {
    const wchar_t* tool;
    const char* name;
    const char* tip;
};

// Tool names, display names and tooltip nouns, marked for translation.
const DrawToolManagerText kDrawToolManagerTexts[] = {
    {L"Bridge", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Bridges"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "bridges")},
    {L"Tunnel", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Tunnels"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "tunnels")},
    {L"Culvert", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Culverts"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "culverts")},
    {L"Coverage", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Coverages"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "coverage areas")},
    {L"Alley", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Row of Trees"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "row of trees")},
    {L"Arterial", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Arterial Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "arterial roads")},
    {L"Barrier", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Barriers"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "barriers")},
    {L"Building", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Buildings"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "buildings")},
    {L"City Furniture", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "City Furniture"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "details such as signs, shops, and hydrants")},
    {L"Collector", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Collector Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "collector roads")},
    {L"Forest", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Stand of Trees"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "stand of trees")},
    {L"Freeway", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Highway Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "highway roads")},
    {L"Local", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Local Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "local roads")},
    {L"Design Roads", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Design Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "design roads")},
    {L"Pipe Connector", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Pipeline Connectors"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "pipeline connectors")},
    {L"Pipeline", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Pipelines"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "pipelines")},
    {L"Drainage End Structure", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Drainage End Structure"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "drainage end structure")},
    {L"POI", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Points of Interest"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "points of interest")},
    {L"Railway", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Railways"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "railways")},
    {L"River", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Rivers"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "rivers")},
    {L"Road", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "roads")},
    {L"Water Area", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Water Areas"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "water areas")},
    {L"Land Area", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Land Areas"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "land coverage areas with grading styles")},
    {L"Component Road", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Component Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "road assemblies")},
    {L"Element Based Component Road", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Element Based Component Roads"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "element based component roads")},
    {L"Ramp", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Ramps"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "ramps connecting component roads")},
    {L"Site", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Sites"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "sites")},
    {L"Project Site", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Project Sites"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "sites")},
    {L"Parking Row", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Parking Rows"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "parking rows")},
    {L"Pipelines and Inlets", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Pipelines and Inlets"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "pipelines with inlets at their points")},
    {L"Pipelines and Manholes", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Pipelines and Manholes"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "pipelines with manholes at their points")},
    {L"Inlets Only", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Inlets Only"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "inlets")},
    {L"Manholes Only", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Manholes Only"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "manholes")},
    {L"Pipes and Outfalls", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Pipes and Outfalls"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "pipes with outfalls at their points")},
    {L"Outfalls Only", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Outfalls Only"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "outfalls")},
    {L"Drainage Basin", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Drainage Basin"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "drainage basin")},
    {L"Bioretention", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Bioretention"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "bioretention")},
    {L"Parking Area", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Parking Areas"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "parking areas")},
    {L"Building Pad", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Building Pad"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "building pad")},
    {L"Right of Way", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Right of Ways"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "right of ways")},
    {L"Easement", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Easements"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "easements")},
    {L"Parcel", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Parcels"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "parcels")},
    {L"Linear Feature", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Linear Features"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "linear features")},
    {L"Design Line", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Design Lines"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "design lines")},
    {L"Design Area", QT_TRANSLATE_NOOP("kvon::DrawToolManager", "Design Areas"),
     QT_TRANSLATE_NOOP("kvon::DrawToolManager", "design areas")},
};

const DrawToolManagerText* drawToolManagerFindText(const std::wstring& toolName)
{
    for (const DrawToolManagerText& text : kDrawToolManagerTexts)
        if (toolName == text.tool)
            return &text;
    KVON_LOG(Log::Warning, "Missing translation for: " << QString::fromStdWString(toolName));
    return nullptr;
}

QString drawToolManagerFolder(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(kDrawToolsFolder);
}

// The version file's "Version"; false when the file does not read as JSON.
// An unreadable file of the model is set aside; the shipped one stays.
bool drawToolManagerReadVersion(const QString& folder, double& version, bool shipped)
{
    const std::wstring path = (folder + QLatin1String(kDrawToolsVersionFile)).toStdWString();
    Dom dom;
    if (SideFile::ReadJson(path, SideFile::SettingsCap, dom, nullptr, std::wstring(), shipped)
        != SideFile::Status::Ok)
        return false;
    version = dom.has("Version") ? dom["Version"].asDouble(0.0) : 0.0;
    return true;
}

// Whether the model's file is the shipped file of its name, unchanged: one
// of the program's own defaults rather than the user's.
bool drawToolManagerIsShipped(const QString& shippedFolder, const std::wstring& path)
{
    constexpr int64_t kLargest = 1 << 20; // the shipped files are a few hundred bytes
    const QFileInfo own(QString::fromStdWString(path));
    std::string mine;
    std::string shipped;
    return SideFile::Read(path, kLargest, mine) == SideFile::Status::Ok
           && SideFile::Read((shippedFolder + own.fileName()).toStdWString(), kLargest, shipped) == SideFile::Status::Ok
           && mine == shipped;
}

std::shared_ptr<ModelCore::ISiteDesignFrameworkService> drawToolManagerSiteService()
{
    return DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
}

bool drawToolManagerSiteDesignEnabled()
{
    const auto service = drawToolManagerSiteService();
    return service && service->isSiteDesignEnabled(nullptr);
}

bool drawToolManagerSiteDesignDisabled()
{
    const auto service = drawToolManagerSiteService();
    return service && !service->isSiteDesignEnabled(nullptr);
}

// Null once the window has begun to go, so a palette that goes with its
// view never reaches a half-destroyed window.
StudioMainWindow* drawToolManagerWindow()
{
    return StudioMainWindow::Instance();
}

std::string drawToolManagerUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

DrawToolManager::DrawToolManager(StudioView* view)
    : m_view(view)
{
    if (ToolManager* tools = m_view ? m_view->GetToolManager() : nullptr)
        connect(tools, &ToolManager::ActiveToolHasChanged, this, &DrawToolManager::OnActiveToolChanged);
    if (KvonDocument* doc = m_view ? m_view->Document() : nullptr)
        doc->GetStylesWrapper().getStyleModel()->connectListener(this);
    if (KvonModel* model = m_view ? m_view->Model() : nullptr)
        connect(model, &KvonModel::TessalyModeChanged, this, &DrawToolManager::OnTessalyModeChanged);

    m_checkSequence = std::make_unique<FeatureOpCheckSequence>();
    m_checkSequence->addCheck(&WriteableDocCheck::Get());
    m_checkSequence->addCheck(&NavToolsUnlocked::Get());

    LoadToolSettings();
    createEditEntry();
    createDrawTools();
}

DrawToolManager::~DrawToolManager()
{
    removeToolsFromToolbar();
    // The view's tool manager must not keep a tool that goes with this palette.
    ToolManager* tools = m_view ? m_view->GetToolManager() : nullptr;
    if (tools) {
        disconnect(tools, nullptr, this, nullptr);
        for (const ToolEntry& entry : m_entries)
            if (entry.tool && tools->CurrentTool() == entry.tool.get()) {
                tools->PopAllTools();
                break;
            }
    }
    for (const ToolEntry& entry : m_entries)
        if (entry.command)
            m_checkSequence->passed()->unbind(entry.command->enabled());
    m_entries.clear();
    m_editEntry = ToolEntry();
    m_settingsByClass.clear();
    m_checkSequence.reset();
}

void DrawToolManager::LoadToolSettings()
{
    m_settingsByClass.clear();
    KvonModel* model = m_view ? m_view->Model() : nullptr;
    KvonApplication* app = KvonApplication::Instance();
    if (!model || !app)
        return;
    const std::wstring unver = model->getUnverDataFolder();
    if (unver.empty())
        return;
    const QString source = drawToolManagerFolder(app->GetResourceDataPath());
    const QString target = drawToolManagerFolder(QString::fromStdWString(unver));
    KvonDocument* doc = m_view->Document();

    // The model's folder is written only below itself, never through a link.
    const std::wstring targetW = target.toStdWString();
    bool targetThere = QFileInfo(target).isDir();
    if (targetThere && !SideFile::MakeFolder(targetW)) {
        SideFile::SetAside(targetW, "it is reached through a link");
        targetThere = false;
    }
    if (!QFileInfo(source).isDir()) {
        // Nothing shipped to copy: the model keeps the tools it has. This
        // build ships none, which is its state, not the user's concern.
        KVON_LOG(Log::Info, "No draw tool configurations are shipped in " << source);
    } else if (targetThere) {
        double sourceVersion = 0.0;
        double targetVersion = 0.0;
        const bool sourceRead = drawToolManagerReadVersion(source, sourceVersion, true);
        const bool targetRead = drawToolManagerReadVersion(target, targetVersion, false);
        if (!sourceRead || !targetRead || targetVersion < sourceVersion) {
            if (SideFile::CopyFolder(source.toStdWString(), targetW, true)) {
                if (doc)
                    doc->UndoCheckpoint(QStringLiteral("Add new version of draw tools"), UndoType_Default);
            } else {
                KVON_LOG(Log::Error,
                         "Draw tool config files with newer version could not be copied to the model folder.");
            }
        }
    } else if (SideFile::CopyFolder(source.toStdWString(), targetW, false)) {
        if (doc)
            doc->UndoCheckpoint(QStringLiteral("Initialize draw tool configurations"), UndoType_Default);
    } else {
        KVON_LOG(Log::Error, "The draw tool config files could not be copied to the model folder.");
    }

    // The first manager's registration stays for the process.
    DrawToolFactory::RegisterDrawToolCreator(ClassType_Barrier, [](const std::shared_ptr<DrawToolSettings>& settings) {
        return static_cast<DrawToolBase*>(new BarrierDrawTool(settings));
    });
    // Pavement drainage tools draw pipe connectors by their settings' layout
    // mode; the plain Pipe Connector tool stays the generic one.
    DrawToolFactory::RegisterDrawToolCreator(ClassType_PipeConnector,
                                             [](const std::shared_ptr<DrawToolSettings>& settings) {
                                                 return settings && PavementDrainageDrawTool::IsPavementDrainageTool(*settings)
                                                            ? static_cast<DrawToolBase*>(new PavementDrainageDrawTool(settings))
                                                            : nullptr;
                                             });
    DrawToolFactory::RegisterDrawToolCreator(ClassType_BuildingPad,
                                             [](const std::shared_ptr<DrawToolSettings>& settings) {
                                                 return static_cast<DrawToolBase*>(new BuildingPadDrawTool(settings));
                                             });
    DrawToolFactory::RegisterDrawToolCreator(ClassType_DrainageBasin,
                                             [](const std::shared_ptr<DrawToolSettings>& settings) {
                                                 return static_cast<DrawToolBase*>(new DrainageBasinDrawTool(settings));
                                             });

    std::vector<std::wstring> files;
    for (const std::wstring& name : SideFile::ListFiles(targetW, L"*.json"))
        files.push_back(File::ConcatPaths(targetW, name));

    for (const std::wstring& path : files) {
        bool skip = false;
        std::unique_ptr<DrawToolSettings> loaded = DrawToolSettings::LoadFromFile(
            model, path.c_str(), skip, drawToolManagerIsShipped(source, path));
        if (!loaded) {
            if (!skip)
                KVON_LOG(Log::Warning, "Exception during draw tool loading: " << QString::fromStdWString(path));
            continue;
        }
        const ClassType type = loaded->classType();
        bool keep = true;
        if (loaded->constraintBased() && loaded->componentBased())
            keep = loaded->geometryType() != GeometryBuffer::GeometryType(1);
        else if (type == ClassType_Culvert || type == ClassType_DrainageBasin)
            keep = DrawToolFactory::IsDrawToolCreatorRegistered(type);
        else if (type == ClassType_Bridge || type == ClassType_Tunnel)
            keep = false;
        else if (type == ClassType_LandArea) {
            const PreviewFeatureManager* preview = PreviewFeatureManager::Get();
            keep = preview && preview->isEnabled("LandAreas");
        } else if (type == ClassType_DrainageEndStructure) {
            // Outfalls are drawn for the water service, when it has them on.
            const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
            keep = water && water->isOutfallsEnabled();
        }
        if (keep)
            m_settingsByClass[uint16_t(loaded->classID())].push_back(std::shared_ptr<DrawToolSettings>(
                std::move(loaded)));
    }
    for (auto& entry : m_settingsByClass)
        std::stable_sort(entry.second.begin(), entry.second.end(),
                         [](const std::shared_ptr<DrawToolSettings>& a, const std::shared_ptr<DrawToolSettings>& b) {
                             return a->toolSortOrder() < b->toolSortOrder();
                         });
}

void DrawToolManager::createEditEntry()
{
    m_editEntry.tool = std::make_shared<EditTool>(&m_settingsByClass);
    m_editEntry.command = std::make_shared<uiplatform::service::Command>(kEditCommand);
    m_editEntry.command->setToggleOnTrigger(true);
    m_editEntry.command->setToggled(false);
    m_editEntry.command->addProperty(kToolIndex, Dom(0), Platform::Properties::Property::ReadWrite);
    m_editEntry.command->triggered.connect([this] { activateEditTool(); });
    m_checkSequence->passed()->bindOneWay(m_editEntry.command->enabled(), true);
    m_entries.push_back(m_editEntry);
}

void DrawToolManager::createDrawTools()
{
    int n = int(m_entries.size());
    for (const auto& byClass : m_settingsByClass) {
        for (const std::shared_ptr<DrawToolSettings>& settings : byClass.second) {
            ToolEntry entry;
            entry.settings = settings;
            entry.tool = createToolForEntry(settings);
            if (entry.tool) {
                connect(entry.tool.get(), &Tool::actionStarted, this, &DrawToolManager::OnToolStarted);
                connect(entry.tool.get(), &Tool::actionFinished, this, &DrawToolManager::OnToolFinished);
                connect(entry.tool.get(), &Tool::actionCanceled, this, &DrawToolManager::OnToolCanceled);
            }
            configureToolMenus(*settings);

            const QString name = entry.tool ? entry.tool->objectName()
                                            : QStringLiteral("DrawTool.") + QString::fromStdWString(settings->toolName());
            entry.command = std::make_shared<uiplatform::service::Command>(drawToolManagerUtf8(name));
            entry.command->setToggleOnTrigger(false);
            entry.command->setToggled(false);
            entry.command->addProperty(kToolIndex, Dom(n), Platform::Properties::Property::ReadWrite);
            const std::weak_ptr<uiplatform::service::Command> weak = entry.command;
            entry.command->triggered.connect([this, weak] {
                if (const CommandPtr command = weak.lock())
                    ActivateTool(*command);
            });
            if (!entry.tool) {
                // Triggering could start nothing: the command stays off.
                KVON_LOG(Log::Warning, "No tool class for draw tool: " << QString::fromStdWString(settings->toolName())
                                                                       << " (class type " << settings->classType()
                                                                       << "); its command stays disabled");
                entry.command->setEnabled(false);
            } else {
                m_checkSequence->passed()->bindOneWay(entry.command->enabled(), true);
            }
            m_entries.push_back(entry);
            placeOnToolbar(m_entries.back(), {});
            ++n;
        }
    }
}

std::shared_ptr<Tool> DrawToolManager::createToolForEntry(const std::shared_ptr<DrawToolSettings>& settings)
{
    const ClassType type = settings->classType();
    if (type == ClassType_Road) {
        KvonModel* model = m_view ? m_view->Model() : nullptr;
        if (!model || !model->Db())
            return {};
        return std::shared_ptr<Tool>(DrawToolFactory::CreateDrawTool(ClassType_Road, settings));
    }
    const int geometry = int(settings->geometryType());
    if (settings->constraintBased() && (geometry == 2 || geometry == 3) && settings->elementBased()
        && type != ClassType_ProjectSite && (type < ClassType_RightOfWay || type > ClassType_Easement)) {
        return std::make_shared<DesignGeometryDrawTool>(settings);
    }
    // The registered creator's tool, else the generic draw tool.
    return std::shared_ptr<Tool>(DrawToolFactory::CreateDrawTool(type, settings));
}

void DrawToolManager::configureToolMenus(DrawToolSettings& settings) const
{
    settings.setDisplayName(getTranslatedToolName(settings.toolName()));
    const std::wstring& name = settings.toolName();
    const ClassType type = settings.classType();
    const auto add = [&settings](const char* group, const char* menu, double order) {
        settings.addMenuConfig({QLatin1String(group), QLatin1String(menu), order});
    };
    const bool modelOpen = m_view && m_view->Model();

    if (settings.constraintBased()) {
        if (name == L"Collector" || name == L"Arterial" || name == L"Freeway" || name == L"Local")
            return;
        if (name == L"Design Roads") {
            add("Roads", "Design", 200);
            add("Sites", "Design", 400);
            return;
        }
        if (type == ClassType_ProjectSite || type == ClassType_RightOfWay || type == ClassType_Parcel
            || type == ClassType_Easement) {
            if (modelOpen && drawToolManagerSiteDesignEnabled())
                add("Sites", "Design", 100);
            if (type == ClassType_RightOfWay)
                add("Roads", "Design", 410);
            else if (type == ClassType_Parcel)
                add("Roads", "Design", 415);
            else if (type == ClassType_Easement)
                add("Roads", "Design", 420);
            return;
        }
        if (type == ClassType_LinearFeature)
            return;
        if (settings.componentBased()) {
            if (name == L"Component Road") {
                add("Roads", "Design", 80);
                return;
            }
            if (name == L"Element Based Component Road") {
                add("Roads", "Design", 90);
                return;
            }
            if (name == L"Ramp") {
                if (FeatureToggles::isEnabled<FeatureToggles::ComponentRoads>(2))
                    add("Roads", "Design", 100);
                return;
            }
        }
        add("Roads", "Design", 100000);
        return;
    }

    if (PavementDrainageDrawTool::IsPavementDrainageTool(settings)) {
        add("Drainage", "Design", 300 + 10 * settings.defaultProps()["LayoutMode"].asDouble(0.0));
        return;
    }
    switch (type) {
    case ClassType_Water:
        add("General", "Sketch", 1100);
        add("Drainage", "Design", 600);
        add("Sites", "Design", 900);
        return;
    case ClassType_Coverage:
        add("General", "Sketch", 600);
        add("Roads", "Design", 600);
        add("Drainage", "Design", 100);
        add("Sites", "Design", 200);
        return;
    case ClassType_Tree: add("General", "Sketch", 1200); return;
    case ClassType_CityFurniture:
        add("General", "Sketch", 500);
        add("Roads", "Design", 600);
        add("Sites", "Design", 800);
        return;
    case ClassType_Road: add("General", "Sketch", 200); return;
    case ClassType_Railway: add("General", "Sketch", 1000); return;
    case ClassType_Barrier: add("General", "Sketch", 300); return;
    case ClassType_Building:
        add("General", "Sketch", 400);
        add("Sites", "Design", 700);
        return;
    case ClassType_Pipeline: add("General", "Sketch", 700); return;
    case ClassType_PipeConnector: add("General", "Sketch", 800); return;
    case ClassType_PointOfInterest:
        add("General", "Sketch", 900);
        add("Roads", "Design", 700);
        add("Drainage", "Design", 500);
        add("Present", "", 500);
        add("Sites", "Design", 1000);
        return;
    case ClassType_LandArea:
        add("General", "Sketch", 600);
        add("Roads", "Design", 600);
        add("Drainage", "Design", 100);
        add("Sites", "Design", 300);
        return;
    case ClassType_Culvert: add("Drainage", "Design", 200); return;
    case ClassType_Bridge:
    case ClassType_DrainageEndStructure:
    case ClassType_LinearFeature:
    case ClassType_Tunnel: return;
    case ClassType_BuildingPad:
        // Beside the buildings; without site design, whose group is then
        // never shown, a pad would have no place a user could reach.
        add("Sites", "Design", 710);
        if (!drawToolManagerSiteDesignEnabled())
            add("General", "Sketch", 410);
        return;
    case ClassType_ParkingRow:
    case ClassType_ParkingArea:
        if (modelOpen && drawToolManagerSiteDesignEnabled())
            add("Sites", "Design", type == ClassType_ParkingRow ? 150 : 140);
        return;
    case ClassType_DrainageBasin:
        add("Sites", "Design", name == L"Bioretention" ? 125 : 120);
        // Without site design the Sites group is never shown: the basin tools
        // then sit with the other water tools, so a user can still find them.
        if (!drawToolManagerSiteDesignEnabled())
            add("Drainage", "Design", name == L"Bioretention" ? 705 : 700);
        return;
    default: add("General", "Sketch", 100000); return;
    }
}

void DrawToolManager::placeOnToolbar(const ToolEntry& entry, const std::vector<QString>& groups) const
{
    StudioMainWindow* window = drawToolManagerWindow();
    if (!window || !entry.settings || !entry.command)
        return;
    const DrawToolSettings& settings = *entry.settings;
    const QString toolTip = settings.toolTip().empty() ? defaultToolTip(settings.toolName())
                                                       : QString::fromStdWString(settings.toolTip());
    QString icon = QString::fromStdWString(settings.iconFilename());
    if (icon.startsWith(QLatin1String("flash/")))
        icon.remove(QStringLiteral("flash/icon_"));
    else
        icon.clear(); // a file icon: the toolbar shows movie icons only

    for (const DrawToolSettings::DrawToolMenuConfig& config : settings.toolbarConfig()) {
        if (!groups.empty() && std::find(groups.begin(), groups.end(), config.group) == groups.end())
            continue;
        if (config.group == QLatin1String("Sites")) {
            if (settings.toolName() == L"River" && settings.classType() == ClassType_Water)
                continue;
            if (drawToolManagerSiteDesignDisabled())
                continue;
        }
        if (settings.toolName() == L"Design Roads" && isTessalyMode())
            continue;
        window->AddCommandToToolbar(entry.command, config.group, config.subgroup, settings.displayName(), toolTip,
                                    icon, int(config.weight));
    }
}

bool DrawToolManager::isTessalyMode() const
{
    KvonModel* model = m_view ? m_view->Model() : nullptr;
    Database* db = model ? model->Db() : nullptr;
    return db && db->IsTessalyMode();
}

QString DrawToolManager::getTranslatedToolName(const std::wstring& toolName)
{
    const DrawToolManagerText* text = drawToolManagerFindText(toolName);
    return text ? QCoreApplication::translate("kvon::DrawToolManager", text->name)
                : QString::fromStdWString(toolName);
}

QString DrawToolManager::getTranslatedToolTipText(const std::wstring& toolName)
{
    const DrawToolManagerText* text = drawToolManagerFindText(toolName);
    return text ? QCoreApplication::translate("kvon::DrawToolManager", text->tip)
                : QString::fromStdWString(toolName);
}

QString DrawToolManager::defaultToolTip(const std::wstring& toolName)
{
    return QCoreApplication::translate("kvon::DrawToolManager", "Add %1").arg(getTranslatedToolTipText(toolName));
}

void DrawToolManager::ActivateTool(const Platform::Properties::PropertyList& command)
{
    if (!ModelCanBeEditedByUser::IsTrue())
        return;
    const Dom value = command.getPropertyValue(kToolIndex);
    const int64_t index = value.isNull() ? 0 : value.asInt(0);
    if (index < 0 || index >= int64_t(m_entries.size())) {
        KVON_LOG(Log::Error, "invalid draw tool index!");
        return;
    }
    const ToolEntry& entry = m_entries[size_t(index)];
    ToolManager* tools = m_view ? m_view->GetToolManager() : nullptr;
    if (!tools)
        return;
    Tool* tool = entry.tool.get();
    if (tool && tools->CurrentTool() == tool && tool != m_editEntry.tool.get()) {
        showContentBrowserForTool(tool);
        return;
    }
    if (tool && tools->CurrentTool() != tool)
        tools->ActivateTool(tool);
    if (!entry.settings)
        return;

    const DrawToolSettings& settings = *entry.settings;
    const ClassType type = settings.classType();
    // Culverts and drainage basins pick their part elsewhere: no facets, and
    // no style left from their settings file.
    if (type == ClassType_Culvert || type == ClassType_DrainageBasin) {
        entry.settings->clearDrawStyle();
        return;
    }

    std::vector<std::wstring> types = StylesUtils::CompatibleStyleTypeNames(type);
    if (type == ClassType_Road) {
        // Roads may be drawn with a bridge style (the bridges along them).
        for (const std::wstring& bridge : StylesUtils::CompatibleStyleTypeNames(ClassType_Bridge))
            if (std::find(types.begin(), types.end(), bridge) == types.end())
                types.push_back(bridge);
        if (settings.constraintBased() && settings.componentBased())
            types = {Style::GetTypeName(StyleType(20))};
    }
    Dom facets = Dom::Array();
    for (const std::wstring& name : types)
        facets.append(Dom(QString::fromStdWString(name).toStdString()));
    callHud("SetStyleFacets", facets);
    if (types.empty()) {
        KVON_LOG(Log::Error,
                 "no compatible style types found for draw tool: " << QString::fromStdWString(settings.toolName()));
        return;
    }

    auto* drawTool = qobject_cast<DrawToolBase*>(tool);
    std::wstring style = drawTool ? drawTool->DrawStyle() : std::wstring();
    KvonDocument* doc = m_view->Document();
    const StyleManager* styles = doc ? doc->GetStylesWrapper().getStyleManager() : nullptr;
    if (!style.empty() && styles && styles->isValid()
        && !styles->isValidStyle(style, StyleManager::StyleTypeFromID(style))) {
        // A recently used style that is gone: back to the class's default.
        style = StylesUtils::DefaultStyle(type);
        drawTool->SetDrawStyle(style.c_str());
    }
    // A pad draws with no style of its own: the materials the browser
    // offers it are dropped on its grading's faces.
    if (drawTool && style.empty() && type == ClassType_BuildingPad)
        return;
    if (!drawTool || style.empty()) {
        KVON_LOG(Log::Error, "missing style for draw tool: " << QString::fromStdWString(settings.toolName()));
        return;
    }
    KVON_LOG(Log::Info, "..preselecting style: " << QString::fromStdWString(style));
    callHud("SetActiveStyle", Dom(QString::fromStdWString(style).toStdString()));
}

void DrawToolManager::activateEditTool()
{
    if (m_editEntry.command)
        ActivateTool(*m_editEntry.command);
}

std::shared_ptr<DrawToolSettings> DrawToolManager::GetDrawSettings(uint16_t classId)
{
    StudioMainWindow* window = StudioMainWindow::Instance();
    auto* view = window ? qobject_cast<StudioView*>(window->ActiveDocumentView()) : nullptr;
    DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return {};
    const auto it = manager->m_settingsByClass.find(classId);
    if (it == manager->m_settingsByClass.end() || it->second.empty())
        return {};
    return it->second.front();
}

void DrawToolManager::setActiveToolDrawStyle(const wchar_t* style)
{
    if (!style || !*style)
        return;
    ToolManager* tools = m_view ? m_view->GetToolManager() : nullptr;
    if (auto* tool = tools ? qobject_cast<DrawToolBase*>(tools->CurrentTool()) : nullptr)
        tool->SetDrawStyle(style);
}

void DrawToolManager::showContentBrowserForTool(Tool* tool)
{
    if (!tool || !m_view)
        return;
    m_view->ResetContentBrowserTitle();
    auto* drawTool = qobject_cast<DrawToolBase*>(tool);
    const bool show = tool->objectName().contains(QLatin1String("DrawTool.")) && drawTool &&
                      drawTool->ShowContentBrowser();
    if (drawTool && !drawTool->ContentBrowserTitle().empty() && m_view->HUD())
        callHud("SetContentBrowserTitle", Dom(drawTool->ContentBrowserTitle()));
    m_view->SetContentBrowserCloseBtnTooltip(drawTool ? drawTool->ContentBrowserCloseBtnTooltip() : std::string());
    m_view->ShowPanelContentBrowser(show);
}

void DrawToolManager::callHud(const char* function, const Dom& arguments)
{
    if (HUDBaseGizmo* hud = m_view ? m_view->HUD() : nullptr)
        hud->CallActionScript(function, arguments);
}

void DrawToolManager::loadStylesToContentBrowser()
{
    KvonDocument* doc = m_view ? m_view->Document() : nullptr;
    StyleManager* styles = doc ? doc->GetStylesWrapper().getStyleManager() : nullptr;
    if (!styles)
        return;
    Dom ids = Dom::Array();
    ids.append(Dom(true));
    Dom types = Dom::Array();
    for (const StyleType type : StyleManager::Types()) {
        const std::wstring typeName = Style::GetTypeName(type);
        if (int(type) == 8 || typeName.empty())
            continue;
        const std::string name = QString::fromStdWString(typeName).toStdString();
        Dom item = Dom::Object();
        item["id"] = Dom(name);
        item["type"] = Dom(StudioView::CONTENT_TYPE_STYLE);
        item["name"] = Dom(MarrowUiUtils::Translate(typeName).toStdString());
        const QString icon = MarrowUiUtils::GetIconPath(typeName);
        if (!icon.isEmpty())
            item["icon"] = Dom((QStringLiteral("img://qrc") + icon).toStdString());
        types.append(std::move(item));
        std::set<std::wstring> found;
        styles->getStyles(found, typeName, true);
        for (const std::wstring& id : found)
            ids.append(Dom(QString::fromStdWString(id).toStdString()));
    }
    Dom init = Dom::Array();
    init.append(Dom(true));
    init.append(Dom(types.ToJson("\t", "\r\n")));
    callHud("InitStyleCollection", init);
    callHud("LoadStyles", ids);
}

void DrawToolManager::OnActiveToolChanged(Tool* newTool)
{
    if (!newTool) {
        KVON_LOG(Log::Error, "missing tool!");
        return;
    }
    for (const ToolEntry& entry : m_entries)
        if (entry.command)
            entry.command->setToggled(entry.tool && entry.tool.get() == newTool);
    showContentBrowserForTool(newTool);
}

void DrawToolManager::OnToolStarted(Tool*)
{
    if (m_view)
        m_view->ShowPanelContentBrowser(false);
}

void DrawToolManager::OnToolFinished(Tool* tool)
{
    auto* drawTool = qobject_cast<DrawToolBase*>(tool);
    if (!drawTool || !m_view)
        return;
    const int mode = m_view->defaultInteractionMode();
    if (mode != 0) {
        showContentBrowserForTool(drawTool);
        if (!drawTool->isOneShot())
            return;
    }
    if (drawTool->isOneShot())
        m_view->enableEditing(true);
    else if (mode == 0)
        m_view->enableEditing(false);
}

void DrawToolManager::OnToolCanceled(Tool* tool)
{
    if (!qobject_cast<DrawToolBase*>(tool))
        return;
    if (ToolManager* tools = m_view ? m_view->GetToolManager() : nullptr)
        tools->PopTool();
}

namespace {

Dom drawToolManagerPair(bool flag, const QString& text)
{
    Dom list = Dom::Array();
    list.append(Dom(flag));
    list.append(Dom(drawToolManagerUtf8(text)));
    return list;
}

} // namespace

void DrawToolManager::OnStyleAdded(const QString& id)
{
    callHud("LoadStyles", drawToolManagerPair(true, id));
}

void DrawToolManager::OnStyleChanged(const QString& id)
{
    callHud("LoadStyles", drawToolManagerPair(true, id));
}

void DrawToolManager::OnStyleDeleted(const QString& id)
{
    callHud("RemoveStyles", drawToolManagerPair(true, id));
}

void DrawToolManager::OnStyleRenamed(const QString& oldId, const QString& newId)
{
    callHud("RemoveStyles", drawToolManagerPair(false, oldId));
    callHud("LoadStyles", drawToolManagerPair(true, newId));
}

void DrawToolManager::OnCatalogAdded(const QString& name)
{
    Dom ids = Dom::Array();
    ids.append(Dom(true));
    KvonDocument* doc = m_view ? m_view->Document() : nullptr;
    if (StyleManager* styles = doc ? doc->GetStylesWrapper().getStyleManager() : nullptr) {
        std::set<std::wstring> found;
        styles->getStyles(found, name.toStdWString(), true);
        for (const std::wstring& id : found)
            ids.append(Dom(QString::fromStdWString(id).toStdString()));
    }
    callHud("LoadStyles", ids);
}

void DrawToolManager::OnCatalogDeleted(const QString& name)
{
    callHud("RemoveCatalogs", drawToolManagerPair(true, name));
}

void DrawToolManager::OnCatalogRenamed(const QString& oldName, const QString& newName)
{
    callHud("RemoveCatalogs", drawToolManagerPair(false, oldName));
    OnCatalogAdded(newName);
}

void DrawToolManager::OnCollectionRefreshed()
{
    loadStylesToContentBrowser();
    if (DrainageUICatalogContentManager* drainage = m_view ? m_view->DrainageCatalogContentMan() : nullptr)
        drainage->InitCatalogContent(m_view);
}

void DrawToolManager::OnTessalyModeChanged(bool enabled)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [](const ToolEntry& entry) {
        return entry.settings && entry.settings->toolName() == L"Design Roads";
    });
    if (it == m_entries.end())
        return;
    StudioMainWindow* window = drawToolManagerWindow();
    if (enabled) {
        if (window)
            window->RemoveCommandFromToolbar(it->command);
        return;
    }
    placeOnToolbar(*it, {QStringLiteral("Sites"), QStringLiteral("Roads")});
}

void DrawToolManager::removeToolsFromToolbar()
{
    StudioMainWindow* window = drawToolManagerWindow();
    if (!window)
        return;
    for (const ToolEntry& entry : m_entries)
        window->RemoveCommandFromToolbar(entry.command);
    if (const auto feature = uiplatform::studio::StudioFeature::Get())
        if (const auto context = feature->getStudioContext())
            if (const auto bar = context->utilityBar())
                if (const auto item = bar->findWidget(kEditCommand))
                    bar->removeWidget(item);
}

} // namespace kvon
