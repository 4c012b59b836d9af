#include "KvonView.h"

#include <Framework/DynamicSky/SkyImage.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/HomeViewController.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Model/WatermarksUi.h>
#include <Framework/SelectionSet.h>
#include <Framework/SelectorManager.h>
#include <Framework/SpaceMouseDevice/SpaceMouseDevice.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Visualization/VisOptions.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <set>

namespace kvon {

namespace {

std::shared_ptr<api::HighlightingManager> kvonViewNewHighlightingManager()
{
    return std::make_shared<api::HighlightingManager>(nullptr, nullptr, nullptr);
}

// The narrower of the camera's opening angles: what a fit must respect.
double kvonViewFieldOfView(const ICamera* camera)
{
    if (!camera)
        return M_PI / 3.0;
    return std::min(camera->horizontalFieldOfView(), camera->verticalFieldOfView());
}

// The layer of the ground plane an empty model shows: no class is -100.
constexpr int64_t kvonViewPlaceholderLayer = -100;
// Half the side of that plane, and how far back the camera stands.
constexpr double kvonViewPlaceholderHalf = 5000.0;
constexpr double kvonViewPlaceholderViewDistance = 400.0;

// The number in a column of the current row, when there is one.
bool kvonViewNumber(const DatabaseTable& table, const std::wstring& column, double& out)
{
    const fdo::Value value = table.get(column);
    if (!value.IsNumber())
        return false;
    out = value.AsReal();
    return std::isfinite(out);
}

// A DDS file whose header says it holds the six faces of a cube.
bool kvonViewIsCubeMap(const QString& path)
{
    std::string bytes;
    if (SideFile::Read(path.toStdWString(), SideFile::AssetCap, bytes) != SideFile::Status::Ok)
        return false;
    const QByteArray header = QByteArray::fromStdString(bytes.substr(0, 128));
    if (header.size() < 128 || !header.startsWith("DDS "))
        return false;
    // dwCaps2 of the header, after the magic: DDSCAPS2_CUBEMAP.
    const auto* caps2 = reinterpret_cast<const uchar*>(header.constData() + 112);
    const quint32 value = quint32(caps2[0]) | quint32(caps2[1]) << 8 | quint32(caps2[2]) << 16 | quint32(caps2[3]) << 24;
    return (value & 0x200u) != 0;
}

bool kvonViewHasColumn(const DatabaseTable& table, const std::wstring& column)
{
    const fdo::TableDef* def = table.getTableDef();
    return def && def->IndexOf(column) >= 0;
}

// The classes whose features the view zooms to when they are selected.
bool kvonViewZoomsToClassType(ClassType type)
{
    return type == 103 || type == 105 || (type >= 201 && type <= 210) || type == 213 || type == 214
           || type == 216 || (type >= 218 && type <= 1999) || type == 2001 || type == 2004;
}

constexpr int kvonViewMaxMeasuredObjects = 10;

} // namespace

KvonView::KvonView(QWidget* parent)
    : BrivoView(parent), m_dragDropEventHandlers(this), m_highlightingManager(kvonViewNewHighlightingManager())
{
    setAcceptDrops(true);
}

KvonView::~KvonView()
{
    // Its gizmos leave the view while the view is whole.
    delete m_watermarks;
    m_watermarks = nullptr;
    // The device hands motion to this view: it goes while the view is whole.
    delete m_spaceMouseDevice;
    m_spaceMouseDevice = nullptr;
    m_highlightingManager->setCanvas(nullptr);
    m_document = nullptr;
    m_sunAndSky.reset();
    m_homeViewController.reset();
    m_selectorManager.reset();
}

KvonDocument* KvonView::Document()
{
    return m_document;
}

const KvonDocument* KvonView::Document() const
{
    return m_document;
}

KvonModel* KvonView::Model() const
{
    return m_document ? m_document->Model() : nullptr;
}

Database* KvonView::Db() const
{
    KvonModel* model = Model();
    return model ? model->Db() : nullptr;
}

void KvonView::SetDocument(KvonDocument* doc)
{
    if (!testAttribute(Qt::WA_WState_Created)) {
        KVON_LOG(Log::Error, "View window must be created before initializing document.");
        return;
    }
    if (doc == m_document)
        return;
    if (!doc) {
        dropPlaceholderGround(true);
        delete m_watermarks;
        m_watermarks = nullptr;
        if (TimelineViewAdapter* adapter = m_document->GetTimelineViewAdapter())
            removeRenderCallback(adapter);
        m_document->DetachView();
        for (const QMetaObject::Connection& c : m_documentConnections)
            disconnect(c);
        m_documentConnections.clear();
        m_document = nullptr;
        return;
    }
    if (m_document) {
        qDebug("Error: Document being set on a view that already has a document.");
        return;
    }

    m_document = doc;
    // Made for this document: it follows the document's file changes.
    m_sunAndSky = std::make_unique<SunAndSky>(this);
    m_selectorManager =
        std::make_shared<SelectorManager>(this, doc->HighlightingColor4B(KvonDocument::HighlightSelector));

    // The navigation tool takes the view again, now with a document.
    if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool())) {
        nav->detachView();
        nav->attachView(this);
    }

    OnSkyHasChanged();

    SuspendKVONCameraUpdate(true);
    KvonModel* model = doc->Model();
    SetTooltipManager(model ? model->getToolTipProcessor() : nullptr);
    LoadCityGraphics();
    ResetViewPoint();
    m_homeViewController.reset();
    m_homeViewController = std::make_unique<HomeViewController>(this);
    SuspendKVONCameraUpdate(false);

    m_crsHelper = std::make_shared<CRSHelper>(this);
    delete m_watermarks;
    m_watermarks = new WatermarksUi(this);

    if (model)
        m_documentConnections.push_back(connect(model, &KvonModel::LayersChanged, this, &KvonView::onLayersChanged));
    // Selection signals run inside the emitting call. Feature changes also
    // come from the commit task on a pool thread: those reach the handlers
    // queued on this thread, in the order they were emitted.
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::SelectionChanged, this, &KvonView::OnSelectionChanged, Qt::DirectConnection));
    m_documentConnections.push_back(connect(doc, &KvonDocument::SelectionWillChange, this,
                                            &KvonView::OnSelectionWillChange, Qt::DirectConnection));
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::FeaturesChanged, this, &KvonView::OnFeaturesChanged, Qt::AutoConnection));
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::FeatureChanged, this, &KvonView::OnFeatureChanged, Qt::AutoConnection));
    m_documentConnections.push_back(connect(doc, &KvonDocument::SelectableClassIDsHaveChanged, this,
                                            &KvonView::OnSelectableClassIDsHaveChanged));
    // A designed road's part selected on its own shows like a selection.
    if (AppLayer::InteractionContext* interaction = doc->GetInteractionContext())
        m_documentConnections.push_back(connect(interaction, &AppLayer::InteractionContext::componentRoadSubSelectionChanged,
                                                this, [this, interaction] {
                                                    m_highlightingManager->setSubSelection(
                                                        interaction->getActiveRoadModelSubSelection());
                                                    Update();
                                                }));
    m_documentConnections.push_back(connect(doc, &KvonDocument::UndoCompleted, this, &KvonView::OnUndoCompleted));
    m_documentConnections.push_back(connect(doc, &KvonDocument::RedoCompleted, this, &KvonView::OnRedoCompleted));

    doc->AttachView(this);
    // The storyboard plays in this view's frames.
    if (TimelineViewAdapter* adapter = doc->GetTimelineViewAdapter())
        addRenderCallback(adapter);

    OnSelectableClassIDsHaveChanged();
}

void KvonView::LoadCityGraphics()
{
    KvonModel* model = Model();
    if (!model)
        return;
    if (BrivoGraphicsContext* gc = GetGC())
        model->RegisterTileCache(gc);
    Update();
}

void KvonView::ExecuteWhilePaused(const std::function<void()>& function)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    updater->pauseUpdateThread(true);
    BrivoGraphicsContext* gc = GetGC();
    if (gc)
        gc->pauseRendering();
    KvonModel* model = Model();
    if (model && gc)
        model->UnregisterTileCache(gc);
    try {
        if (function)
            function();
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, "exception during paused rendering: " << e.what());
    } catch (...) {
        KVON_LOG(Log::Error, "exception during paused rendering");
    }
    LoadCityGraphics();
    if (gc)
        gc->resumeRendering();
    updater->resumeUpdateThread();
}

DragDropEventHandlers& KvonView::dragDropEventHandlers()
{
    return m_dragDropEventHandlers;
}

std::shared_ptr<api::HighlightingManager> KvonView::getHighlightingManager() const
{
    return m_highlightingManager;
}

SelectorManager* KvonView::getSelectorManager() const
{
    return m_selectorManager.get();
}

void KvonView::onUserCsHasChanged()
{
    m_crsHelper = std::make_shared<CRSHelper>(this);
}

// --- Extents and camera positions ---

void KvonView::cityExtentECEF(BBox3d& box) const
{
    const KvonModel* model = Model();
    if (!model || !model->Db())
        return;
    const BBox2d extent = model->getExtent();
    if (extent.isEmpty())
        return;
    // The scene is drawn in the model's coordinates: no transformation.
    box = BBox3d(Vec3d(extent.min.x, extent.min.y, 0.0), Vec3d(extent.max.x, extent.max.y, 0.0));
}

BBox3d KvonView::getCityTerrainExtents()
{
    BBox3d box;
    cityExtentECEF(box);
    if (box.isEmpty())
        return BBox3d();

    double minZ = std::numeric_limits<double>::max();
    double maxZ = std::numeric_limits<double>::lowest();
    bool found = false;
    const Database* db = Db();
    for (ClassID cls : db->GetClassIDs(102)) {
        DatabaseTable table(db, cls);
        // The surface's own height range where it keeps one, else the
        // elevation of each grid point.
        const bool range = kvonViewHasColumn(table, L"MinZ") && kvonViewHasColumn(table, L"MaxZ");
        if (!range && !kvonViewHasColumn(table, L"Elevation"))
            continue;
        if (!table.querySequential())
            continue;
        while (table.readNext()) {
            double low = 0.0, high = 0.0;
            if (range) {
                if (!kvonViewNumber(table, L"MinZ", low) || !kvonViewNumber(table, L"MaxZ", high))
                    continue;
            } else if (kvonViewNumber(table, L"Elevation", low)) {
                high = low;
            } else {
                continue;
            }
            minZ = std::min(minZ, low);
            maxZ = std::max(maxZ, high);
            found = true;
        }
        table.endQuery();
    }
    if (!found) {
        minZ = 0.0;
        maxZ = 5.0;
    }
    return BBox3d(Vec3d(box.min.x, box.min.y, minZ), Vec3d(box.max.x, box.max.y, maxZ));
}

void KvonView::ResetViewPoint()
{
    BBox3d box;
    cityExtentECEF(box);
    // z is up in the scene's coordinates (not the direction from the earth's centre).
    if (box.isValid()) {
        setViewPoint(ViewPoint::CreateOverviewPerspective(box, false, 0.0));
        return;
    }
    // Nothing to fit: the camera looks north at the model's origin on the
    // plane, low enough that the horizon and the sky show above it.
    if (m_document && GetGC()) {
        showPlaceholderGround();
        setViewPoint(ViewPoint(Vec3d(0.0, -kvonViewPlaceholderViewDistance, kvonViewPlaceholderViewDistance / 7.0),
                               Vec3d(0.0, 0.0, 0.0), Vec3d(0.0, 0.0, 1.0)));
    }
}

void KvonView::showPlaceholderGround()
{
    BrivoGraphicsContext* gc = GetGC();
    if (!gc || m_placeholderGround || !gc->renderList()->isEmpty())
        return;
    const double h = kvonViewPlaceholderHalf;
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(), {Vec3d(-h, -h, 0.0), Vec3d(h, -h, 0.0), Vec3d(h, h, 0.0), Vec3d(-h, h, 0.0)},
                     {0, 1, 2, 0, 2, 3}, TileMeshGenerator::GroundColor());
    gc->renderList()->setTile(kvonViewPlaceholderLayer, TileCoords(), {mesh}, true);
    m_placeholderGround = true;
}

void KvonView::dropPlaceholderGround(bool always)
{
    BrivoGraphicsContext* gc = GetGC();
    if (!m_placeholderGround || !gc)
        return;
    // The model's own tiles (its first feature) take the plane's place.
    if (!always && gc->renderList()->snapshot().size() < 2)
        return;
    gc->renderList()->removeLayer(kvonViewPlaceholderLayer);
    m_placeholderGround = false;
}

ViewPoint KvonView::getBirdsEyeView()
{
    const BBox3d box = getCityTerrainExtents();
    if (box.isEmpty())
        return ViewPoint();
    const BrivoGraphicsContext* gc = GetGC();
    return ViewPoint::CreateBirdsEyeView(box, false, kvonViewFieldOfView(gc ? gc->getCamera() : nullptr));
}

void KvonView::setBirdsEyeView()
{
    if (getCityTerrainExtents().isEmpty()) {
        ResetViewPoint();
        return;
    }
    setViewPoint(getBirdsEyeView());
}

void KvonView::PanToPoint(const Vec3d& point)
{
    if (!GetGC())
        return;
    ViewPoint view = getCurrentView();
    const Vec3d offset = point - view.target;
    view.eye += offset;
    view.target = point;
    setViewPoint(view);
}

void KvonView::ZoomToExtent(const BBox3d& box)
{
    BrivoGraphicsContext* gc = GetGC();
    if (box.isEmpty() || !gc || !m_crsHelper)
        return;

    Vec3d centre;
    m_crsHelper->TransformLL2DB(box.center(), centre);

    Vec3d ground = centre;
    if (!gc->findElevationECEF(ground)) {
        KVON_LOG(Log::Debug, "FindElevation() failed while fitting view for selection");
        if (!gc->hitTest(Vec<2, int>(width() / 2, height() / 2), -1, &ground, nullptr))
            ground = getCurrentView().target;
    }
    centre.z = std::max(ground.z, (box.min.z + box.max.z) / 2.0);

    BBox3d scene;
    for (const Vec3d& corner : {box.min, box.max}) {
        Vec3d point;
        m_crsHelper->TransformLL2DB(corner, point);
        scene.extend(point);
    }
    // The bounding sphere of the box fits the narrower opening angle, so no
    // corner, also none towards the camera, falls outside the view.
    const double radius = std::max(scene.size().length() / 2.0, 0.5);
    const double distance = radius / std::sin(kvonViewFieldOfView(gc->getCamera()) / 2.0);

    const ViewPoint current = getCurrentView();
    Vec3d forward = current.isValid() ? (current.target - current.eye).normalized() : Vec3d(0.0, 0.0, -1.0);
    Vec3d right = cross(forward, current.up);
    if (right.lengthSquared() < 1e-18)
        right = cross(forward, std::abs(forward.y) < 0.9 ? Vec3d(0.0, 1.0, 0.0) : Vec3d(1.0, 0.0, 0.0));
    right.normalize();
    const Vec3d up = cross(right, forward).normalized();
    moveCameraTo(ViewPoint(centre - forward * distance, centre, up));
}

void KvonView::ZoomToSelection()
{
    const Database* db = Db();
    if (!m_document || !db || !m_crsHelper)
        return;
    const std::shared_ptr<const SelectionSet> selection = m_document->GetSelectionSet();
    if (!selection)
        return;

    BBox3d dbBox;
    std::vector<ObjectInfo> objects;
    for (ClassID cls : selection->getUsedClassIDs()) {
        const ClassType type = db->GetClassType(cls);
        if (!kvonViewZoomsToClassType(type))
            continue;
        std::vector<ClassFeatureID> ids;
        selection->queryClassFeatureIDs(cls, ids);
        DatabaseTable table(db, cls);
        std::vector<std::wstring> heights;
        if (type != 105)
            heights = {L"ElevationOffset", L"ModelTranslateZ"};
        if (type == 208)
            heights.push_back(L"RoofHeight");
        for (const ClassFeatureID& id : ids) {
            if (!table.queryID(id.featureID))
                continue;
            const BBox2d extent = table.getExtent();
            if (extent.isEmpty())
                continue;
            double h = 0.0;
            for (const std::wstring& column : heights) {
                double value = 0.0;
                if (kvonViewNumber(table, column, value) && value > 0.0)
                    h += value;
            }
            dbBox.extend(Vec3d(extent.min.x, extent.min.y, 0.0));
            dbBox.extend(Vec3d(extent.max.x, extent.max.y, h));
            if (objects.size() < kvonViewMaxMeasuredObjects)
                objects.emplace_back(cls, id.featureID);
        }
    }
    if (dbBox.isEmpty())
        return;

    BBox3d zoom;
    for (const Vec3d& corner : {dbBox.min, dbBox.max}) {
        Vec3d ll;
        m_crsHelper->TransformDB2LL(corner, ll);
        zoom.extend(ll);
    }

    BrivoGraphicsContext* gc = GetGC();
    if (!objects.empty() && gc) {
        // What is drawn of the features, in the scene's coordinates.
        BBox<3, float> drawn;
        gc->beginEdit(objects, nullptr, &drawn);
        gc->endEdit();
        const bool flat = zoom.min.z == zoom.max.z;
        if (drawn.isEmpty()) {
            if (flat) {
                Vec3d target;
                m_crsHelper->TransformDB2LL(getCurrentView().target, target);
                const double c = std::max(zoom.min.z, target.z);
                zoom.extend(Vec3d(zoom.min.x, zoom.min.y, c));
                zoom.extend(Vec3d(zoom.max.x, zoom.max.y, c + 5.0));
            }
        } else if (objects.size() < kvonViewMaxMeasuredObjects) {
            for (const Vec<3, float>& corner : {drawn.min, drawn.max}) {
                Vec3d ll;
                m_crsHelper->TransformDB2LL(Vec3d(corner.x, corner.y, corner.z), ll);
                zoom.extend(ll);
            }
        } else {
            zoom.extend(Vec3d(zoom.min.x, zoom.min.y, drawn.min.z));
            zoom.extend(Vec3d(zoom.max.x, zoom.max.y, drawn.max.z));
        }
    }
    if (zoom.min == zoom.max)
        zoom.max.z += 5.0;
    ZoomToExtent(zoom);
}

void KvonView::setViewPoint(const ViewPoint& viewPoint)
{
    if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool()))
        nav->SetViewPoint(viewPoint);
}

void KvonView::moveCameraTo(const ViewPoint& target)
{
    // The animated move belongs to camera navigation; without it the camera
    // goes there at once.
    if (cameraNavigationEnabled())
        animateCameraTo(target);
    else
        setViewPoint(target);
}

ViewPoint KvonView::getCurrentView() const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc ? gc->viewPoint() : ViewPoint();
}

ViewPoint KvonView::getCameraViewPoint() const
{
    return getCurrentView();
}

bool KvonView::lastCursorCoordinate(Vec3d& out)
{
    if (m_lastCursorPos.x() == -1 || !Model())
        return false;
    const BrivoGraphicsContext* gc = GetGC();
    Vec3d point;
    if (!gc || !m_crsHelper || !gc->hitTest(Vec<2, int>(m_lastCursorPos.x(), m_lastCursorPos.y()), 1, &point, nullptr))
        return false;
    gc->findElevationECEF(point);
    for (double* c : {&point.x, &point.y, &point.z})
        *c = std::floor(*c * 1000.0 + 0.5) * 0.001;
    if (point != m_lastCursorWorld) {
        // The hit point is already in the scene's (world) coordinates.
        Vec3d ll;
        m_crsHelper->TransformWorld2User(point, m_lastCursorCoordinate, true);
        m_crsHelper->TransformWorld2LL(point, ll);
        const Unit display = uiplatform::service::UIPlatform::GetUnit(UT_Length);
        m_lastCursorCoordinate.z = UnitConverter::UnitToUnit(UOM_Meter, display, ll.z);
        m_lastCursorWorld = point;
    }
    out = m_lastCursorCoordinate;
    return true;
}

bool KvonView::findElevationLLH(Vec3d& point) const
{
    const BrivoGraphicsContext* gc = GetGC();
    if (!gc || !m_crsHelper)
        return false;
    Vec3d scene;
    m_crsHelper->TransformLL2DB(point, scene);
    if (!gc->findElevationECEF(scene))
        return false;
    point.z = scene.z;
    return true;
}

// --- Sky ---

void KvonView::SetSky(const QString& fileName, bool user, bool dynamic)
{
    KvonModel* model = Model();
    if (!model)
        return;
    if (dynamic) {
        model->setSkyType(api::SkyType_Dynamic);
        model->SetSkyTex(QString(""));
    } else {
        auto clear = [&] {
            ChangeSkyType(api::SkyType_None, QString());
            model->setSkyType(api::SkyType_None);
            model->SetSkyTex(QString(""));
        };
        if (fileName.isEmpty()) {
            clear();
            return;
        }
        const QString folder = user ? model->GetSkiesDataFolder() : model->SkyDirPathDefault();
        const QString path = QFileInfo(folder + "/" + fileName).absoluteFilePath();
        // A name is a file of the folder, never a way out of it.
        const bool inside = !folder.isEmpty() && QFileInfo(fileName).fileName() == fileName && fileName != ".."
                            && fileName != ".";
        // A sky of the model is its own regular file, never a link out of it.
        const bool present = user ? SideFile::IsFile(path.toStdWString()) : QFileInfo(path).isFile();
        if (!inside || !present) {
            KVON_LOG(Log::Warning, QString("Sky is not available. Sky will be disabled. File: %1").arg(path).toStdWString());
            clear();
            return;
        }
        model->SetSkyTex((user ? ":/User/" : ":/Resources/") + QFileInfo(path).fileName());
        model->setSkyType(kvonViewIsCubeMap(path) ? api::SkyType_CubeMap : api::SkyType_Texture);
    }
    Analytics::LogUsage(32);
    OnSkyHasChanged();
}

void KvonView::OnSkyHasChanged()
{
    KvonModel* model = Model();
    if (!model)
        return;
    int type = model->getSkyType();
    QString path;
    if (type == api::SkyType_Texture || type == api::SkyType_CubeMap) {
        path = getAbsoluteSkyPath();
        const bool user = model->GetSkyTex().startsWith(":/User/");
        if (user ? !SideFile::IsFile(path.toStdWString()) : !QFileInfo(path).isFile()) {
            KVON_LOG(Log::Warning, "Texture file for sky doesn't exist. The sky will be removed");
            model->SetSkyTex(QString(""));
            model->setSkyType(api::SkyType_None);
            type = api::SkyType_None;
            path.clear();
        }
    }
    ChangeSkyType(type, path);
}

QString KvonView::getAbsoluteSkyPath() const
{
    const KvonModel* model = Model();
    const QString texture = model ? model->GetSkyTex() : QString();
    QString folder, name;
    if (texture.startsWith(":/Resources/")) {
        folder = model->SkyDirPathDefault();
        name = texture.mid(int(qstrlen(":/Resources/")));
    } else if (texture.startsWith(":/User/")) {
        folder = model->GetSkiesDataFolder();
        name = texture.mid(int(qstrlen(":/User/")));
    }
    // The stored name stays inside its folder.
    if (QFileInfo(name).fileName() != name || name == "..")
        name.clear();
    return QFileInfo(folder + "/" + name).absoluteFilePath();
}

void KvonView::activateDynamicSky(bool on)
{
    if (on == (m_skyType == api::SkyType_Dynamic) && isDynamicSkyType())
        return;
    ChangeSkyType(on ? api::SkyType_Dynamic : api::SkyType_None, QString());
}

bool KvonView::dynamicSkyActive() const
{
    return m_skyType == api::SkyType_Dynamic;
}

bool KvonView::isDynamicSkyType() const
{
    return m_skyType == api::SkyType_None || m_skyType == api::SkyType_Dynamic;
}

int KvonView::skyType() const
{
    return m_skyType;
}

QString KvonView::skyTexturePath() const
{
    return m_skyPath;
}

const QImage& KvonView::skyImage() const
{
    static const QImage none;
    return m_skyImage ? *m_skyImage : none;
}

void KvonView::ChangeSkyType(int type, const QString& path)
{
    m_skyType = type;
    m_skyPath = path;
    updateSkyImage();
    Update();
}

void KvonView::updateSkyImage()
{
    SunShadow* sun = getSunParams();
    const BrivoGraphicsContext* gc = GetGC();
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    if (m_skyType != api::SkyType_Dynamic || !sun || !camera) {
        if (m_skyImage)
            RenderLater(); // the sky goes
        m_skyImage.reset();
        m_skyImageKey.clear();
        return;
    }
    const ViewPoint& vp = camera->viewPoint();
    std::vector<double> key = {vp.eye.x, vp.eye.y, vp.eye.z, vp.target.x, vp.target.y, vp.target.z,
                               vp.up.x, vp.up.y, vp.up.z, sun->altitude(), sun->azimuth(),
                               double(width()), double(height())};
    if (m_skyImage && key == m_skyImageKey)
        return;
    // The scene's up is z. A few dozen rows suffice: the renderer stretches
    // the picture over the view and the sky changes slowly across it.
    const Vec3d zenith(0.0, 0.0, 1.0);
    const QSize size(64, std::max(1, 64 * std::max(1, height()) / std::max(1, width())));
    m_skyImage = std::make_unique<QImage>(
        kvon::skyImage(*camera, zenith, sunDirection(sun->altitude(), sun->azimuth(), zenith), size));
    m_skyImageKey = std::move(key);
    // A new sun (the time of day, the date, the place) changes no tile and
    // no camera: the new sky must ask for its frame itself.
    RenderLater();
}

SunShadow* KvonView::getSunParams() const
{
    return m_sunAndSky ? m_sunAndSky->sunShadow() : nullptr;
}

bool KvonView::isAnimating() const
{
    TimelineViewAdapter* adapter = m_document ? m_document->GetTimelineViewAdapter() : nullptr;
    return adapter && adapter->inAnimation();
}

void KvonView::animate(double elapsed)
{
    dropPlaceholderGround(false);
    if (SunShadow* sun = getSunParams())
        sun->onViewPointChanged();
    updateSkyImage();
    BrivoView::animate(elapsed);
}

QImage KvonView::backgroundImage() const
{
    return skyImage();
}

QImage KvonView::screenShotBackground(const BrivoCamera& camera, int width, int height) const
{
    SunShadow* sun = getSunParams();
    if (m_skyType != api::SkyType_Dynamic || !sun || width <= 0 || height <= 0)
        return QImage();
    // As the live sky: a few dozen rows, stretched over the picture.
    const Vec3d zenith(0.0, 0.0, 1.0);
    const QSize size(64, std::max(1, int(64LL * height / width)));
    return kvon::skyImage(camera, zenith, sunDirection(sun->altitude(), sun->azimuth(), zenith), size);
}

// --- Home view and persistent state ---

void KvonView::saveState()
{
    if (!m_document)
        return;
    if (m_homeViewController)
        m_homeViewController->saveHomeViewPoint();
    if (m_sunAndSky)
        m_sunAndSky->save();
}

void KvonView::updateHomeCameraViewPoint()
{
    if (!m_homeViewController)
        return;
    const ViewPoint previous = m_homeViewController->homeViewPoint();
    m_homeViewController->loadHomeViewPoint();
    if (m_homeViewController->homeViewPoint() == previous)
        return;
    // The new home becomes the navigation home; the camera stays where it is.
    const ViewPoint camera = getCurrentView();
    setInitialView();
    setViewPoint(camera);
}

void KvonView::setInitialView()
{
    if (!m_homeViewController)
        return;
    if (m_homeViewController->isHomeViewPointValid())
        setViewPoint(m_homeViewController->homeViewPoint());
    else
        setBirdsEyeView();
    m_homeViewController->setCurrentAsHome();
}

HomeViewController* KvonView::homeViewController() const
{
    return m_homeViewController.get();
}

SunAndSky* KvonView::sunAndSky() const
{
    return m_sunAndSky.get();
}

// --- Options and small state ---

VisOptions KvonView::getVisOptions() const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc ? gc->getVisOptions() : VisOptions();
}

void KvonView::setVisOptions(const VisOptions& options)
{
    if (BrivoGraphicsContext* gc = GetGC())
        gc->setVisOptions(options);
}

bool KvonView::isLayerVisible(int64_t layer) const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc && gc->isLayerVisible(layer);
}

bool KvonView::linksEnabled() const
{
    return m_linksEnabled;
}

void KvonView::setLinksEnabled(bool enabled)
{
    m_linksEnabled = enabled;
}

bool KvonView::toolTipsEnabled() const
{
    return m_toolTipsEnabled;
}

void KvonView::setToolTipsEnabled(bool enabled)
{
    m_toolTipsEnabled = enabled;
}

bool KvonView::proximityEnabled() const
{
    return m_proximityEnabled;
}

void KvonView::setProximityEnabled(bool enabled)
{
    m_proximityEnabled = enabled;
}

bool KvonView::getZoomToSelection() const
{
    return m_zoomToSelection;
}

void KvonView::setZoomToSelection(bool zoom)
{
    m_zoomToSelection = zoom;
}

int KvonView::defaultInteractionMode() const
{
    return m_defaultInteractionMode;
}

void KvonView::setDefaultInteractionMode(int mode)
{
    m_defaultInteractionMode = mode;
}

void KvonView::SetStatusLine(const std::string& text)
{
    m_statusLine = text;
}

std::string KvonView::StatusLine() const
{
    return m_statusLine;
}

bool KvonView::enableEditing(bool)
{
    return false;
}

bool KvonView::ShowProperties(bool)
{
    return false;
}

bool KvonView::ShowRoadProfileView(bool)
{
    return false;
}

bool KvonView::ShowRoadCurvePropertiesView(bool)
{
    return false;
}

bool KvonView::ShowLogView(bool)
{
    return false;
}

HUDBaseGizmo* KvonView::HUD()
{
    return nullptr;
}

ISavePanel* KvonView::GetISavePanel()
{
    return nullptr;
}

void KvonView::setStatusBarVisible(bool) {}

// --- Highlights follow the document ---
// (Update, not update: a change of what the view shows asks for a frame,
// which the frame loop would otherwise skip as nothing it watches changed.)

void KvonView::onLayersChanged()
{
    m_highlightingManager->featuresChanged(-1);
    Update();
}

void KvonView::OnSelectionWillChange()
{
    const std::shared_ptr<const SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
    if (!selection)
        return;
    const size_t limit = SelectorManager::MaxIndividualObjs;
    if (selection->queryClassFeatureIDs(-1, m_pendingHighlights, limit) >= limit)
        return;
    if (m_selectorManager) {
        std::set<ClassFeatureID> custom;
        if (m_selectorManager->createCustomHighlightSet(selection, custom))
            m_pendingHighlights.insert(m_pendingHighlights.end(), custom.begin(), custom.end());
    }
}

void KvonView::OnSelectionChanged()
{
    const std::shared_ptr<const SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
    if (!selection) {
        m_pendingHighlights.clear();
        return;
    }
    m_highlightingManager->setCustomSelectionSet(nullptr);
    std::set<ClassFeatureID> customIds;
    std::shared_ptr<api::SelectionSet> custom =
        m_selectorManager ? m_selectorManager->createCustomHighlightSet(selection, customIds) : nullptr;
    const size_t limit = SelectorManager::MaxIndividualObjs;
    std::vector<ClassFeatureID> listed;
    selection->queryClassFeatureIDs(-1, listed, limit);
    const std::set<ClassFeatureID> newIds(listed.begin(), listed.end());

    if (custom)
        m_highlightingManager->setCustomSelectionSet(custom);
    if (m_pendingHighlights.size() >= limit || newIds.size() + customIds.size() >= limit) {
        const OverrideCursor wait;
        m_highlightingManager->featuresChanged(-1);
    } else {
        for (const ClassFeatureID& id : m_pendingHighlights)
            m_highlightingManager->featureChanged(id.classID, id.featureID);
        for (const ClassFeatureID& id : newIds)
            m_highlightingManager->featureChanged(id.classID, id.featureID);
        for (const ClassFeatureID& id : customIds)
            m_highlightingManager->featureChanged(id.classID, id.featureID);
    }
    m_pendingHighlights.clear();
    Update();
}

void KvonView::OnFeaturesChanged(int classID)
{
    const OverrideCursor wait;
    m_highlightingManager->featuresChanged(static_cast<ClassID>(classID));
    Update();
}

void KvonView::OnFeatureChanged(int classID, int64_t featID)
{
    const OverrideCursor wait;
    m_highlightingManager->featureChanged(static_cast<ClassID>(classID), featID);
    Update();
}

void KvonView::OnSelectableClassIDsHaveChanged()
{
    const std::shared_ptr<const SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
    if (!selection || !m_selectorManager)
        return;
    std::set<ClassID> classes;
    selection->getSelectableClassIDs([&classes](ClassID id) {
        classes.insert(id);
        return true;
    });
    m_selectorManager->setClassMask(classes);
}

void KvonView::OnUndoCompleted()
{
    ensureValidSelectionSet();
}

void KvonView::OnRedoCompleted()
{
    ensureValidSelectionSet();
}

void KvonView::ensureValidSelectionSet()
{
    if (!m_document)
        return;
    const std::shared_ptr<SelectionSet> selection = m_document->GetSelectionSet();
    const Database* db = Db();
    if (!selection || !db)
        return;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    std::vector<ClassFeatureID> kept;
    for (const ClassFeatureID& id : selected) {
        DatabaseTable table(db, id.classID);
        if (table.isValid() && table.queryID(id.featureID))
            kept.push_back(id);
    }
    if (kept.size() == selected.size())
        return;
    if (kept.empty())
        selection->clear();
    else
        selection->combineFeatures(api::SelectionSet::Replace, kept);
}

// --- Life cycle and events ---

void KvonView::PostInitialize()
{
    BrivoView::PostInitialize();
    m_highlightingManager->setCanvas(canvas());
    // Without a 3-D mouse (no spacenav daemon or no device) the view simply
    // has none; isDevicePresent logs that once.
    if (!m_spaceMouseDevice && SpaceMouseDevice::isDevicePresent())
        m_spaceMouseDevice = new SpaceMouseDevice(this, this);
}

bool KvonView::OnMove3D(const SpaceMouseEvent& event)
{
    Tool* tool = CurrentTool();
    return tool && tool->OnMove3D(event);
}

void KvonView::UnInitialize()
{
    m_crsHelper.reset();
    m_highlightingManager = kvonViewNewHighlightingManager();
    m_sunAndSky.reset();
    m_homeViewController.reset();
    BrivoView::UnInitialize();
}

void KvonView::closeEvent(QCloseEvent* event)
{
    if (m_document) {
        KvonModel* model = Model();
        if (BrivoGraphicsContext* gc = GetGC(); model && gc)
            model->UnregisterTileCache(gc);
        if (TimelineViewAdapter* adapter = m_document->GetTimelineViewAdapter())
            removeRenderCallback(adapter);
        m_document->SaveUIState();
    }
    SetDocument(nullptr);
    BrivoView::closeEvent(event);
}

void KvonView::mouseMoveEvent(QMouseEvent* event)
{
    m_lastCursorPos = event->pos();
    BrivoView::mouseMoveEvent(event);
}

void KvonView::enterEvent(QEvent* event)
{
    if (m_selectorManager)
        m_selectorManager->startMouseTracking();
    BrivoView::enterEvent(event);
}

void KvonView::leaveEvent(QEvent* event)
{
    m_lastCursorPos = QPoint(-1, -1);
    if (m_selectorManager)
        m_selectorManager->endMouseTracking();
    BrivoView::leaveEvent(event);
}

void KvonView::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragDropEventHandlers.dragEnterEvent(event);
}

void KvonView::dragMoveEvent(QDragMoveEvent* event)
{
    m_dragDropEventHandlers.dragMoveEvent(event);
}

void KvonView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragDropEventHandlers.dragLeaveEvent(event);
}

void KvonView::dropEvent(QDropEvent* event)
{
    m_dragDropEventHandlers.dropEvent(event);
}

} // namespace kvon
