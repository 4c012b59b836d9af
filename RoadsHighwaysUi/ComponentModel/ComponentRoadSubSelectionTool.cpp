#include "ComponentRoadSubSelectionTool.h"

#include <Oriv_Platform/RoadComponentFeaturePartID.h>

#include "ComponentRoadPreviewGraphicsGizmo.h"
#include "ComponentRoadRangeGrip.h"

#include <RoadsHighwaysUi/ContextMenus/RoadMenuSupport.h>
#include <RoadsHighwaysUi/RoadsHighwaysUiConstants.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Oriv_Platform/MainThread.h>

#include <QPointer>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeaturePropertySystem/Annotation/AnnoEditingController.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/UiStyleConfigurator.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Tools/DrawTools/StationTrackerGizmo.h>
#include <Framework/Widgets/BrivoView.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StreetStyleAssemblyStyleConverter.h>
#include <Styles/Style.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/MessageBarType.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_ModelCore/IComponentRoadServices.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/ComponentModel/HitInfo.h>
#include <Oriv_RoadsApp/ComponentModel/RoadSubSelectionController.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>


namespace kvon {

ComponentRoadSubSelectionTool::ComponentRoadSubSelectionTool(bool highlight, QObject* parent, bool oneShot)
    : DrawToolBase(parent), m_oneShot(oneShot), m_highlight(highlight)
{
    // Every component tool carries the base's name; the concrete names
    // reach only the controllers.
    setObjectName(QStringLiteral("DrawTool.%1").arg(QStringLiteral("Component Road Tool")));
}

ComponentRoadSubSelectionTool::~ComponentRoadSubSelectionTool() = default;

KvonDocument* ComponentRoadSubSelectionTool::activeDocument()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocument() : nullptr;
}

ComponentModel::RoadSubSelectionController* ComponentRoadSubSelectionTool::getController()
{
    if (!m_controller)
        m_controller = createController();
    // Thrown through the event loop this would end the program: logged instead.
    if (!m_controller)
        KVON_LOG(Log::Error, L"Failed to create ComponentModel::RoadSubSelectionController");
    return m_controller.get();
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSubSelectionTool::createController()
{
    return std::make_unique<ComponentModel::RoadSubSelectionController>(this, this, this);
}

void ComponentRoadSubSelectionTool::attachView(kvon::IView* view)
{
    DrawToolBase::attachView(view);
    if (!view)
        return;
    if (KvonDocument* doc = activeDocument()) {
        m_undoConnection = connect(doc, &KvonDocument::UndoCompleted, this,
                                   &ComponentRoadSubSelectionTool::onUndoCompleted, Qt::QueuedConnection);
        m_redoConnection = connect(doc, &KvonDocument::RedoCompleted, this,
                                   &ComponentRoadSubSelectionTool::onRedoCompleted, Qt::QueuedConnection);
    }
    if (usesAnnotationEditing() && FeatureToggles::isEnabled<FeatureToggles::ComponentRoads>(1) && canvas())
        m_annoEditing = std::make_unique<DesignGeometry::AnnoEditingController>(canvas(), View());
    // Roads take the policy's highlight colour while a tool that does not
    // highlight on its own is attached. Registered once, removed once: a
    // removal without our registration would take another tool's.
    if (!m_highlight && !m_highlightRegistered) {
        AssetHighlightPolicy::Instance()->registerCustomHighlightColor(ClassType_Road, HighlightColorMode_Policy);
        m_highlightRegistered = true;
    }
    signals::disconnect_all(m_contextConnections, true);
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext()) {
        // Another road made active: the controller lets go of what it held.
        m_contextConnections += context->ActiveObjectChanged.connect([this](AppLayer::InteractionContext* from) {
            if (from)
                if (ComponentModel::RoadSubSelectionController* controller = getController())
                    controller->onExitTool();
        });
    }
}

void ComponentRoadSubSelectionTool::detachView()
{
    if (m_highlightRegistered) {
        AssetHighlightPolicy::Instance()->registerCustomHighlightColor(ClassType_Road, HighlightColorMode_None);
        m_highlightRegistered = false;
    }
    releaseGizmos();
    hideStationLabel();
    // The tool's hint does not outlive it.
    hideTip();
    // The markup layer shows as the model's sketch mode says, whatever the
    // tool did with it.
    KvonView* attached = View();
    Database* db = attached ? attached->Db() : nullptr;
    auto* brivo = dynamic_cast<BrivoView*>(attached);
    if (db && brivo && brivo->GetGC()) {
        const int64_t markup = Layer::GetMarkupLayerID(db);
        if (markup != -1) {
            const ModelSettings* settings = db->GetModelSettings();
            brivo->GetGC()->setLayerVisible(markup, settings && settings->getSketch2DMode());
        }
    }
    disconnect(m_undoConnection);
    disconnect(m_redoConnection);
    disconnect(m_closingConnection);
    disconnect(m_unitsConnection);
    m_annoEditing.reset();
    signals::disconnect_all(m_contextConnections, false);
    DrawToolBase::detachView();
}

void ComponentRoadSubSelectionTool::becameActive()
{
    DrawToolBase::becameActive();
    fillComponentRoadMessageCatalogue();
    if (ComponentModel::RoadSubSelectionController* controller = getController()) {
        m_extentValid = controller->initializeFromActiveRoadModel();
        if (m_extentValid)
            controller->showHint();
    }
    onSubSelectionChanged();
    // Design-geometry UI left by an earlier edit shows again without its
    // grip selection (or with its stationing rebuilt for every view).
    if (FeatureToggles::isEnabled<FeatureToggles::CDG>(0))
        roadmenu::rebuildHorizontalStationing();
    else if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        for (const auto& manager : context->GetUiComponentManagers())
            if (manager) {
                manager->synchronize(std::vector<Dom>{Dom(std::string())});
                manager->showAll();
            }
    if (KvonApplication* app = KvonApplication::Instance()) {
        disconnect(m_closingConnection);
        disconnect(m_unitsConnection);
        m_closingConnection = connect(app, &KvonApplication::DocumentClosing, this,
                                      &ComponentRoadSubSelectionTool::onDocumentClosing);
        m_unitsConnection =
            connect(app, &KvonApplication::UnitsChanged, this, &ComponentRoadSubSelectionTool::onUserUnitChanged);
    }
}

void ComponentRoadSubSelectionTool::onDocumentClosing(KvonDocument* pDoc)
{
    if (!pDoc)
        return;
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->clearUiComponentManagers();
}

void ComponentRoadSubSelectionTool::onUserUnitChanged()
{
    if (!activeDocument())
        return;
    if (ComponentModel::RoadSubSelectionController* controller = getController()) {
        controller->uninitializeAnnotations();
        controller->initializeAnnotations();
    }
}

void ComponentRoadSubSelectionTool::cleanupOneShotAfterToolPopped()
{
    if (m_oneShot)
        deleteLater();
}

void ComponentRoadSubSelectionTool::SetDrawStyle(const wchar_t* style)
{
    DrawToolBase::SetDrawStyle(style);
    if (ComponentModel::RoadSubSelectionController* controller = getController(); controller && style)
        controller->setDrawStyle(style);
}

std::wstring ComponentRoadSubSelectionTool::controllerDrawStyle()
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    return controller ? controller->drawStyle() : std::wstring();
}

std::wstring ComponentRoadSubSelectionTool::DrawStyle() const
{
    // The controller is made on first use; asking for the style may be that use.
    return const_cast<ComponentRoadSubSelectionTool*>(this)->controllerDrawStyle();
}

bool ComponentRoadSubSelectionTool::hitTestRoadModel(int x, int y, Vec3d& hit, const Vec3d& second,
                                                     ObjectInfo& object, bool& roadHit)
{
    roadHit = false;
    Vec<3, double> world;
    // The scene under the pixel names its object; where the scene is empty
    // (a model without terrain) the ground plane gives the point.
    const bool scene = hitTest(Vec<2, int>(x, y), 1, &world, &object);
    if (!scene) {
        object = ObjectInfo();
        if (!HitTestHorizontalPlane(float(x), float(y), 0.0, world))
            return false;
    }
    hit = Vec3d(world.x, world.y, world.z);
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        roadHit = controller->hitComponentRoadModel(hit, second, object, true);
    return true;
}

bool ComponentRoadSubSelectionTool::withHitRecord(int x, int y, Qt::KeyboardModifiers modifiers,
                                                  const std::function<void(ComponentModel::HitInfo*, bool)>& call)
{
    Vec3d hit;
    const Vec3d second(0, 0, 0);
    ObjectInfo object;
    bool roadHit = false;
    if (!hitTestRoadModel(x, y, hit, second, object, roadHit))
        return false;
    auto record = std::make_unique<ComponentModel::HitInfo>();
    record->object = object;
    record->hitPoint = hit;
    record->secondPoint = second;
    record->shift = modifiers == Qt::ShiftModifier;
    m_lastHit = std::move(record);
    call(m_lastHit.get(), roadHit);
    // The record lives only for the call.
    m_lastHit.reset();
    return true;
}

bool ComponentRoadSubSelectionTool::OnKeyDown(QKeyEvent* event)
{
    if (!event)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape: onEscapeKey(); return true;
    case Qt::Key_Delete: onDeleteKey(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A grip's field that takes the key has it first.
        for (Gizmo* gizmo : AllGizmos())
            if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo); scene && scene->KeyTest(event->key()))
                return true;
        bool handled = false;
        withHitRecord(int(m_pointer.x), int(m_pointer.y), event->modifiers(), [&](ComponentModel::HitInfo* hit, bool roadHit) {
            handled = onEnterKey(event, hit, roadHit);
        });
        if (handled)
            return true;
        return DrawToolBase::OnKeyDown(event);
    }
    default: return DrawToolBase::OnKeyDown(event);
    }
}

bool ComponentRoadSubSelectionTool::OnMouseButtonDown(QMouseEvent* event)
{
    m_extentValid = false;
    if (KvonDocument* doc = activeDocument())
        if (KvonModel* model = doc->Model()) {
            const BBox2d extent = model->getExtent();
            m_extentValid = extent.max.x >= extent.min.x && extent.max.y >= extent.min.y;
        }
    if (event)
        m_pointer = Vec<2, float>(float(event->x()), float(event->y()));
    return DrawToolBase::OnMouseButtonDown(event);
}

bool ComponentRoadSubSelectionTool::OnMouseButtonDoubleClick(QMouseEvent*)
{
    m_doubleClickPending = true;
    return true;
}

bool ComponentRoadSubSelectionTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (!event)
        return false;
    if (gizmoTookPress()) {
        const MouseEvent release = ConvertToKvonMouseEvent(event);
        for (Gizmo* gizmo : AllGizmos())
            if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo); scene && scene->OnMouseButtonUp(release))
                break;
    } else if (!mouseMoved() && m_extentValid) {
        if (m_doubleClickPending) {
            m_doubleClickPending = false;
            onDoubleClick(event);
        } else if (event->button() == Qt::LeftButton) {
            withHitRecord(event->x(), event->y(), event->modifiers(),
                          [&](ComponentModel::HitInfo* hit, bool roadHit) { onLeftClick(event, hit, roadHit); });
        } else if (event->button() == Qt::RightButton) {
            withHitRecord(event->x(), event->y(), event->modifiers(),
                          [&](ComponentModel::HitInfo* hit, bool roadHit) { onRightClick(event, hit, roadHit); });
        }
    }
    // The navigation's own release (its selection update) is not run: the
    // press is forgotten here, the drag state with it.
    navigation().removeNavState(Navigation::NavMouseDrag);
    resetPressState();
    // Or the navigation's next selection update would drop a real click.
    ignoreFocusClick();
    // A release needs its own press to be a click.
    m_extentValid = false;
    return Tool::OnMouseButtonUp(event);
}

bool ComponentRoadSubSelectionTool::OnMousePosition(QMouseEvent* event)
{
    const bool handled = DrawToolBase::OnMousePosition(event);
    if (event)
        m_pointer = Vec<2, float>(float(event->x()), float(event->y()));
    if (!event || event->buttons() != Qt::NoButton)
        return handled;
    Vec<3, double> world;
    ObjectInfo object;
    if (!hitTest(Vec<2, int>(event->x(), event->y()), 1, &world, &object)
        && !HitTestHorizontalPlane(float(event->x()), float(event->y()), 0.0, world))
        return handled;
    double station = 0.0, offset = 0.0;
    if (roadLocationAtPoint(Vec3d(world.x, world.y, world.z), station, offset))
        if (ComponentModel::RoadSubSelectionController* controller = getController())
            controller->onFreeMousePosition(station, offset);
    return handled;
}

void ComponentRoadSubSelectionTool::OnViewCursorEnter()
{
    DrawToolBase::OnViewCursorEnter();
    updateCursor(true);
}

void ComponentRoadSubSelectionTool::OnViewCursorLeave()
{
    updateCursor(false);
    DrawToolBase::OnViewCursorLeave();
}

bool ComponentRoadSubSelectionTool::onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit)
{
    return onSelectSubSelection(event, hit, roadHit);
}

bool ComponentRoadSubSelectionTool::onRightClick(QMouseEvent*, ComponentModel::HitInfo*, bool)
{
    return m_lastHit != nullptr;
}

bool ComponentRoadSubSelectionTool::onEnterKey(QKeyEvent*, ComponentModel::HitInfo*, bool)
{
    return m_lastHit != nullptr;
}

bool ComponentRoadSubSelectionTool::onSelectSubSelection(QMouseEvent*, ComponentModel::HitInfo* hit, bool roadHit)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    return controller && controller->onSetSubSelection(roadHit ? hit : nullptr);
}

bool ComponentRoadSubSelectionTool::followClickedPart(bool selected, const ComponentModel::HitInfo* hit)
{
    if (!selected || !hit) {
        onExitTool();
        return false;
    }
    KvonDocument* doc = activeDocument();
    AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!context)
        return true;
    const ObjectInfo& now = context->getActiveRoadModelSubSelection();
    const int64_t part = removeFlagOnRoadComponentFeaturePartID(hit->object.featurePartID());
    if (now.classFeatureID() != hit->object.classFeatureID() || now.featurePartID() != part) {
        const Vec<3, double> at(hit->hitPoint.x, hit->hitPoint.y, hit->hitPoint.z);
        context->setActiveRoadModelSubSelection(hit->object, &at);
    }
    return true;
}

bool ComponentRoadSubSelectionTool::onDoubleClick(QMouseEvent*)
{
    return true;
}

void ComponentRoadSubSelectionTool::updateCursor(bool on)
{
    if (!on)
        DrawToolBase::updateCursor(false);
}

void ComponentRoadSubSelectionTool::setSuspended(bool suspended)
{
    updateCursor(!suspended);
    for (Gizmo* gizmo : AllGizmos())
        if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo))
            suspended ? scene->Hide() : scene->Show();
    if (suspended)
        if (ComponentModel::RoadSubSelectionController* controller = getController())
            controller->uninitializeAnnotations();
    DrawToolBase::setSuspended(suspended);
}

void ComponentRoadSubSelectionTool::animate(double elapsed)
{
    // A grip dragged to the view's edge pans the view.
    if (gizmoTookPress() && autoPanTowards(QPointF(m_pointer.x, m_pointer.y), elapsed))
        if (KvonView* view = View())
            view->RenderLater();
    if (m_annoEditing)
        m_annoEditing->update();
    DrawToolBase::animate(elapsed);
}

ComponentRoadPreviewGraphicsGizmo* ComponentRoadSubSelectionTool::findPreviewGizmo() const
{
    for (Gizmo* gizmo : AllGizmos())
        if (auto* preview = dynamic_cast<ComponentRoadPreviewGraphicsGizmo*>(gizmo); preview && !preview->IsDone())
            return preview;
    return nullptr;
}

ComponentRoadPreviewGraphicsGizmo* ComponentRoadSubSelectionTool::createPreviewGizmo()
{
    auto* gizmo = new ComponentRoadPreviewGraphicsGizmo(this);
    addGizmo(gizmo);
    gizmo->Show();
    return gizmo;
}

bool ComponentRoadSubSelectionTool::initializeGizmos()
{
    if (findPreviewGizmo())
        return true;
    createPreviewGizmo();
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->initializePlaygroundGraphics();
    return true;
}

bool ComponentRoadSubSelectionTool::releaseGizmos()
{
    if (findPreviewGizmo())
        if (ComponentModel::RoadSubSelectionController* controller = getController())
            controller->uninitializePlaygroundGraphics();
    for (Gizmo* gizmo : AllGizmos())
        gizmo->SetDone();
    return true;
}

void ComponentRoadSubSelectionTool::previewChanged(ComponentRoadPreviewGraphicsGizmo* gizmo)
{
    if (gizmo && m_previewDepth == 0)
        gizmo->OnGeomChanged();
}

void ComponentRoadSubSelectionTool::beginPreviewUpdate()
{
    ++m_previewDepth;
}

void ComponentRoadSubSelectionTool::endPreviewUpdate()
{
    // Brackets nest: only the outermost end redraws; an extra end stays at 0.
    if (--m_previewDepth > 0)
        return;
    m_previewDepth = 0;
    previewChanged(findPreviewGizmo());
}

void ComponentRoadSubSelectionTool::setPreviewTriangles(const std::wstring& key, const std::vector<Vec3f>& points,
                                                        const Color& color, double verticalOffset)
{
    if (ComponentRoadPreviewGraphicsGizmo* gizmo = findPreviewGizmo()) {
        gizmo->setTriangles(key, points, color, verticalOffset);
        previewChanged(gizmo);
    }
}

void ComponentRoadSubSelectionTool::setPreviewCylinder(const std::wstring& key, const Vec3f& centre,
                                                       const Vec3f& direction, const Vec2f& size, const Color& color,
                                                       double verticalOffset)
{
    if (ComponentRoadPreviewGraphicsGizmo* gizmo = findPreviewGizmo()) {
        gizmo->setCylinder(key, centre, direction, size, color, verticalOffset);
        previewChanged(gizmo);
    }
}

void ComponentRoadSubSelectionTool::removePreviewShape(const std::wstring& key)
{
    if (ComponentRoadPreviewGraphicsGizmo* gizmo = findPreviewGizmo()) {
        gizmo->removeShape(key);
        previewChanged(gizmo);
    }
}

void ComponentRoadSubSelectionTool::showPreviewShape(const std::wstring& key)
{
    if (ComponentRoadPreviewGraphicsGizmo* gizmo = findPreviewGizmo()) {
        gizmo->showShape(key);
        previewChanged(gizmo);
    }
}

void ComponentRoadSubSelectionTool::hidePreviewShape(const std::wstring& key)
{
    if (ComponentRoadPreviewGraphicsGizmo* gizmo = findPreviewGizmo()) {
        gizmo->hideShape(key);
        previewChanged(gizmo);
    }
}

bool ComponentRoadSubSelectionTool::roadPointAt(double station, double offset, Vec3d& local) const
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal || station < horizontal->getStartStation() || station > horizontal->getEndStation())
        return false;
    Vec3d point, ahead;
    // The plan direction from a short chord, turned back at the road's end.
    const double step = 0.05;
    const double other = station + step <= horizontal->getEndStation() ? station + step : station - step;
    if (!horizontal->getPointAtStation(station, point) || !horizontal->getPointAtStation(other, ahead))
        return false;
    double dx = (ahead.x - point.x) * (other > station ? 1 : -1), dy = (ahead.y - point.y) * (other > station ? 1 : -1);
    const double length = std::hypot(dx, dy);
    if (length <= 0.0)
        return false;
    dx /= length;
    dy /= length;
    // Positive offsets lie to the right of the direction.
    local = world2LocalEditCS_D(Vec3d(point.x + dy * offset, point.y - dx * offset, point.z));
    return true;
}

void ComponentRoadSubSelectionTool::showStationLabel(const Vec3d& local, double station)
{
    KvonView* view = View();
    ICanvas* target = canvas();
    if (!view || !target)
        return;
    if (!m_stationLabel) {
        m_stationLabel = new Label2D(view, QString(), 14.5f, 0, 0, false);
        m_stationLabel->setAlignment(1, 1);
    }
    const Vec3d screen = target->world2Screen(localEdit2World_D(local));
    m_stationLabel->setPosition(int(std::lround(screen.x)), int(std::lround(screen.y)));
    m_stationLabel->setText(QString::fromStdWString(formatStation(station)), 14.5f);
    m_stationLabel->show();
}

void ComponentRoadSubSelectionTool::hideStationLabel()
{
    if (m_stationLabel) {
        m_stationLabel->hide();
        m_stationLabel->deleteLater();
    }
    m_stationLabel = nullptr;
}

uint64_t ComponentRoadSubSelectionTool::previewOption(const std::wstring& name, uint64_t defaultValue)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ComponentModel"));
    const QString key = QStringLiteral("PreviewOption_") + QString::fromStdWString(name);
    if (!settings.contains(key)) {
        settings.setValue(key, QVariant::fromValue<qulonglong>(defaultValue));
        return defaultValue;
    }
    bool ok = false;
    const qulonglong value = settings.value(key).toULongLong(&ok);
    return ok ? value : defaultValue;
}

std::wstring ComponentRoadSubSelectionTool::previewOptionText(const std::wstring& name, const std::wstring& defaultValue)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ComponentModel"));
    const QString key = QStringLiteral("PreviewOption_") + QString::fromStdWString(name);
    if (!settings.contains(key)) {
        settings.setValue(key, QString::fromStdWString(defaultValue));
        return defaultValue;
    }
    return settings.value(key).toString().toStdWString();
}

bool ComponentRoadSubSelectionTool::componentModelSetting(const std::wstring& name, bool defaultValue) const
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ComponentModel"));
    const QString key = QString::fromStdWString(name);
    return settings.contains(key) ? settings.value(key).toBool() : defaultValue;
}

std::wstring ComponentRoadSubSelectionTool::messageText(const std::wstring& key,
                                                        const std::vector<std::wstring>& arguments) const
{
    const std::string& english = componentRoadMessage(key);
    if (english.empty())
        return {};
    const QString text = QCoreApplication::translate("kvon::ComponentRoadSubSelectionTool", english.c_str());
    // One pass, so an argument holding "%2" is not filled again.
    const int count = int(std::min<size_t>(arguments.size(), 9));
    QString filled;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1')
            && text[i + 1] <= QLatin1Char('9') && text[i + 1].digitValue() <= count) {
            filled += QString::fromStdWString(arguments[size_t(text[i + 1].digitValue() - 1)]);
            ++i;
        } else {
            filled += c;
        }
    }
    return filled.toStdWString();
}

std::wstring ComponentRoadSubSelectionTool::formatStation(double station) const
{
    return PropertyFormatStringUtils::getConvertedAndFormattedStation(station, true, false)
        .toStdWString();
}

namespace {

QString subSelectionToolLength(const Platform::Properties::Property* value)
{
    return PropertyFormatStringUtils::getConvertedAndFormattedDistance(value ? value->getValue().asDouble(0.0) : 0.0,
                                                                       true, false);
}

} // namespace

int ComponentRoadSubSelectionTool::addAnnotation(AnnotationRequest request)
{
    ICanvas* target = canvas();
    AnnoAPI* api = target ? target->getAnnoAPI() : nullptr;
    if (!api || request.points.empty())
        return InvalidAnnotation;
    AnnoConfig config;
    config.alignmentMode = 1;
    config.integerSetting = ClassType_Road;
    config.floatSetting = 30.0f;
    // Style 1 marks a label that takes a click to edit.
    config.style = m_annoEditing ? 1 : 0;
    for (Vec3d& point : request.points)
        point = localEdit2World_D(point);
    const AnnoID id = request.points.size() >= 2 ? api->addAnno(config, request.points.front(), request.points.back(), true)
                                                 : api->addAnno(config, request.points.front());
    if (id == AnnoAPI::InvalidID)
        return InvalidAnnotation;
    api->updateContent(id, subSelectionToolLength(request.value.get()).toStdWString());
    if (m_annoEditing && request.value) {
        DesignGeometry::AnnoEditingController::Handlers validators;
        if (request.validate) {
            const std::function<bool(double)> validate = request.validate;
            validators.push_back(Platform::Properties::SimpleValidator::Create(
                [validate](const Dom& value) { return value.isNumber() && validate(value.asDouble()); },
                [](Platform::Properties::IValidator::State) {
                    return QCoreApplication::translate("kvon::ComponentRoadSubSelectionTool", "Invalid length")
                        .toStdString();
                },
                true));
        }
        m_annoEditing->add(id, UT_Length, false, request.value, request.value, validators);
        m_annoEditing->setAnnoTextFormatter(id, [](const Dom& value) {
            return PropertyFormatStringUtils::getConvertedAndFormattedDistance(value.asDouble(0.0), true, false)
                .toStdWString();
        });
    }
    return id;
}

bool ComponentRoadSubSelectionTool::updateAnnotation(int id, AnnotationRequest request)
{
    ICanvas* target = canvas();
    AnnoAPI* api = target ? target->getAnnoAPI() : nullptr;
    if (!api || request.points.empty())
        return false;
    for (Vec3d& point : request.points)
        point = localEdit2World_D(point);
    // An edited label takes its text from the editor's formatter.
    if (!m_annoEditing)
        api->updateContent(id, subSelectionToolLength(request.value.get()).toStdWString());
    return request.points.size() >= 2 ? api->updatePosition(id, request.points)
                                      : api->updatePosition(id, request.points.front());
}

bool ComponentRoadSubSelectionTool::removeAnnotation(int id)
{
    if (m_annoEditing)
        m_annoEditing->remove(id);
    ICanvas* target = canvas();
    AnnoAPI* api = target ? target->getAnnoAPI() : nullptr;
    if (!api || !api->isValid(id))
        return false;
    AnnoID removed = id;
    api->removeAnno(removed);
    return true;
}

bool ComponentRoadSubSelectionTool::currentCamera(Vec3d& eye, Vec3d& target, Vec3d& up) const
{
    BrivoGraphicsContext* gc = Brivo();
    if (!gc)
        return false;
    const ViewPoint& viewPoint = gc->viewPoint();
    eye = viewPoint.eye;
    target = viewPoint.target;
    up = viewPoint.up;
    return true;
}

void ComponentRoadSubSelectionTool::setCamera(const Vec3d& eye, const Vec3d& target, const Vec3d& up)
{
    SetViewPoint(ViewPoint(eye, target, up));
}

void ComponentRoadSubSelectionTool::zoomToOverview(const BBox3d& local)
{
    const ViewPoint overview = ViewPoint::CreateOverviewPerspective(local, false, 0.0);
    SetViewPoint(ViewPoint(localEdit2World_D(overview.eye), localEdit2World_D(overview.target),
                           localEdit2World_D(overview.eye + overview.up) - localEdit2World_D(overview.eye)));
}

void ComponentRoadSubSelectionTool::flyToLocation(const Vec3d& eye, const Vec3d& target, const Vec3d& up)
{
    if (KvonView* view = View())
        view->FlyToLocation(eye, target, up);
}

void ComponentRoadSubSelectionTool::zoomToExtent(const BBox3d& world)
{
    if (KvonView* view = View())
        view->ZoomToExtent(world);
}

BBox2d ComponentRoadSubSelectionTool::startRoadModelUpdate()
{
    m_updateStart = LogicLayer::UpdateManager::StartUpdate(AppLayer::InteractionContext::ActiveRoadModel().lock());
    return m_updateStart->getBBoxBeforeUpdate();
}

bool ComponentRoadSubSelectionTool::commitKeptUpdate(ChangedAreas& areas, std::set<short>* classes)
{
    if (!m_updateStart)
        return false;
    const LogicLayer::UpdateManager::StartStateInfo start = *m_updateStart;
    m_updateStart.reset();
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    // The component rows were written by the store, so the road has nothing
    // pending: the update manager gathers what must be drawn again.
    const bool committed = LogicLayer::UpdateManager::CommitUpdates(road, 0, start, &areas, classes);
    generateModel(areas);
    KvonDocument* doc = activeDocument();
    const std::shared_ptr<SelectionSet> selection = doc && View() ? doc->GetSelectionSet() : nullptr;
    if (selection && doc->Model() && doc->Model()->Db()) {
        const api::SelectionSet none(doc->Model()->Db());
        selection->combineSet(api::SelectionSet::Add, none);
    }
    return committed;
}

bool ComponentRoadSubSelectionTool::commitRoadModelUpdates(const ChangedAreas& areas)
{
    ChangedAreas changed = areas;
    return commitKeptUpdate(changed, nullptr);
}

bool ComponentRoadSubSelectionTool::commitRoadModelUpdatesForClasses(std::set<short>& changedClasses)
{
    ChangedAreas changed;
    return commitKeptUpdate(changed, &changedClasses);
}

void ComponentRoadSubSelectionTool::generateModel(const ChangedAreas& areas)
{
    // Drawn once the step closes over the rows: the tiles are meshed from
    // what is committed, a redraw asked now could read the rows as they were.
    // An edit's junctions and its road join the same redraw.
    for (const auto& [cls, boxes] : areas)
        m_lastCommitAreas[cls].insert(m_lastCommitAreas[cls].end(), boxes.begin(), boxes.end());
}

bool ComponentRoadSubSelectionTool::onEscapeKey()
{
    onExitTool();
    return true;
}

void ComponentRoadSubSelectionTool::onUndoCompleted()
{
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->onUndoComplete();
}

void ComponentRoadSubSelectionTool::onRedoCompleted()
{
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->onRedoComplete();
}

void ComponentRoadSubSelectionTool::onSubSelectionChanged()
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    KvonDocument* doc = activeDocument();
    AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!controller || !context)
        return;
    const ObjectInfo& sub = context->getActiveRoadModelSubSelection();
    controller->onSetSubSelection(context->isRoadComponentSubSelected() ? sub.featurePartID() : 0);
}

void ComponentRoadSubSelectionTool::update()
{
    onSubSelectionChanged();
}

void ComponentRoadSubSelectionTool::onExitTool()
{
    if (ComponentModel::RoadSubSelectionController* controller = getController()) {
        controller->onHideAllTooltips();
        controller->onExitTool();
    }
    cancelAction();
}

void ComponentRoadSubSelectionTool::reportUsage(const std::wstring& name, const std::wstring& detail) const
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    Analytics::Waypoint waypoint(name, detail);
    waypoint.addAttribute(L"Pravo.AssetType", static_cast<int64_t>(road && activeDatabase() ? road->id().classID : 0));
    waypoint.addAttribute(L"Pravo.Operation", L"Edit");
    Analytics::WaypointReached(waypoint);
}

void ComponentRoadSubSelectionTool::finishAction()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT actionFinished(this);
}

void ComponentRoadSubSelectionTool::cancelAction()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT actionCanceled(this);
}

StationTrackerGizmo* ComponentRoadSubSelectionTool::findOrMakeTracker(IStationTracker* tracker,
                                                                    std::shared_ptr<IStationTracker::ItemData> item,
                                                                    bool withToolBar)
{
    for (Gizmo* gizmo : AllGizmos())
        if (auto* found = dynamic_cast<StationTrackerGizmo*>(gizmo); found && !found->IsDone())
            return found;
    auto* made = new StationTrackerGizmo(this, localEditCS(), tracker, Vec3f(0, 0, 0), std::move(item), true,
                                         withToolBar);
    addGizmo(made);
    made->Show();
    return made;
}

void ComponentRoadSubSelectionTool::trackerExtents(Vec3f& first, Vec3f& second)
{
    // Half the width the tracker spans across the road.
    constexpr float halfWidth = 5.0f;
    first = Vec3f(-halfWidth, 0, 0);
    second = Vec3f(halfWidth, 0, 0);
}

bool ComponentRoadSubSelectionTool::trackerTransformAtPoint(const Vec2d& point, Mat4f& transform, double& station,
                                                            Vec3f scale, Vec3f offset) const
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation near;
    if (!horizontal || !horizontal->getGeomDataNearPoint(localEdit2World_D(Vec3d(point.x, point.y, 0.0)), near))
        return false;
    station = std::clamp(near.station, horizontal->getStartStation(), horizontal->getEndStation());
    Vec3d centre, right;
    if (!roadPointAt(station, 0.0, centre) || !roadPointAt(station, 1.0, right))
        return false;
    // The cross-section's x runs to the right of the road.
    const double angle = std::atan2(right.y - centre.y, right.x - centre.x);
    transform = Mat4f::translation(Vec3f(float(centre.x), float(centre.y), float(centre.z)))
                * Mat4f::rotation(Vec3f(0, 0, 1), float(angle)) * Mat4f::translation(offset) * Mat4f::scaling(scale);
    return true;
}

bool ComponentRoadSubSelectionTool::hitLocation(const ComponentModel::HitInfo* hit, double& station,
                                                double& offset) const
{
    return hit && roadLocationAtPoint(hit->hitPoint, station, offset);
}

bool ComponentRoadSubSelectionTool::roadLocationAtPoint(const Vec3d& world, double& station, double& offset) const
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation location;
    if (!horizontal || !horizontal->getGeomDataNearPoint(world, location))
        return false;
    station = location.station;
    offset = location.offset;
    return station >= horizontal->getStartStation() && station <= horizontal->getEndStation();
}

void ComponentRoadSubSelectionTool::showTip(TipKind kind, const std::wstring& text)
{
    showTimedTip(text, kind, 4000);
}

void ComponentRoadSubSelectionTool::showPersistentTip(const std::wstring& text, TipKind kind)
{
    showTimedTip(text, kind, 0);
}

// A duration below 1 keeps the tip until it is hidden or replaced.
void ComponentRoadSubSelectionTool::showTimedTip(const std::wstring& text, TipKind kind, int durationMs)
{
    using uiplatform::service::UITooltipManager;
    KvonApplication* app = KvonApplication::Instance();
    QWidget* window = app ? app->MainWindow() : nullptr;
    const QPoint point = window ? window->pos() : QPoint();
    const QRect rect = window ? window->rect() : QRect();
    UITooltipManager::Initialize();
    UITooltipManager& tips = UITooltipManager::Instance();
    constexpr int fade = 300;
    const bool timed = durationMs > 0;
    using Timed = void (UITooltipManager::*)(const QPoint&, const QRect&, const std::wstring&, int, int, int);
    using Kept = void (UITooltipManager::*)(const QPoint&, const QRect&, const std::wstring&, int, int);
    struct Look {
        TipKind kind;
        Timed timed;
        Kept kept;
    };
    static const Look looks[] = {
        {TipFailure, &UITooltipManager::showBottomScreenFailureTipWithTimer,
         &UITooltipManager::showBottomScreenFailurePersistentTip},
        {TipWarning, &UITooltipManager::showBottomScreenWarningTipWithTimer,
         &UITooltipManager::showBottomScreenWarningPersistentTip},
        {TipSuccess, &UITooltipManager::showBottomScreenSuccessTipWithTimer,
         &UITooltipManager::showBottomScreenSuccessPersistentTip},
        {TipMessage, &UITooltipManager::showBottomScreenTipMessageWithTimer,
         &UITooltipManager::showBottomScreenTipMessagePersistentTip},
        {TipInformation, &UITooltipManager::showBottomScreenInformationTipWithTimer,
         &UITooltipManager::showBottomScreenInformationPersistentTip},
    };
    const auto look =
        std::find_if(std::begin(looks), std::end(looks), [kind](const Look& l) { return l.kind == kind; });
    if (look != std::end(looks) && timed)
        (tips.*look->timed)(point, rect, text, durationMs, fade, fade);
    else if (look != std::end(looks))
        (tips.*look->kept)(point, rect, text, fade, fade);
    else if (timed)
        tips.showBottomScreenTipWithTimer(point, rect, text, durationMs, fade, fade);
    else
        tips.showBottomScreenTipPersistent(point, rect, text, fade, fade, MessageBarType::eNone);
    // A timed tip replaced the hint and goes by itself.
    m_hintShown = !timed;
    KVON_LOG(kind == TipFailure ? Log::Warning : Log::Info, toolName() << L": " << text);
}

void ComponentRoadSubSelectionTool::hideTip()
{
    using uiplatform::service::UITooltipManager;
    // Only a tip kept up by this tool: a timed one still tells its reason
    // after the tool has gone, and another tool's stays.
    if (std::exchange(m_hintShown, false))
        UITooltipManager::HideCurrentTip();
}

void ComponentRoadSubSelectionTool::loadToolColours(ToolColours& colours)
{
    // The road's configuration is its class's tool file, as the design
    // geometry tools read theirs.
    Database* db = activeDatabase();
    KvonApplication* app = KvonApplication::Instance();
    if (!db || !app || activeDefinitionRow() < 0)
        return;
    const std::wstring name = db->GetDBClassName(ConstrainedDefinition::DbClassID(db));
    // A class name is model data: it names a file only as a plain name.
    if (name.empty() || !DesignGeometry::UiStyleConfigurator::isValidConfigName(name + L".config"))
        return;
    const std::wstring path =
        File::FixFilename(app->GetResourceDataPath().toStdWString() + L"ToolConfigs/" + name + L".config");
    Dom configuration;
    // A shipped file: one that does not read is left where it is.
    if (SideFile::ReadJson(path, SideFile::SettingsCap, configuration, nullptr, std::wstring(), true)
        != SideFile::Status::Ok)
        return;
    const Dom& section = configuration["ComponentRoadColors"];
    if (!section.isObject())
        return;
    for (const auto& member : section.objects()) {
        Color colour;
        if (member.second.isString() && StringUtils::String2Color(member.second.asString(), colour))
            colours[QString::fromStdString(member.first).toStdWString()] = colour;
    }
}

Database* ComponentRoadSubSelectionTool::activeDatabase()
{
    KvonDocument* doc = activeDocument();
    KvonModel* model = doc ? doc->Model() : nullptr;
    return model ? model->Db() : nullptr;
}

int64_t ComponentRoadSubSelectionTool::activeDefinitionRow()
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    Database* db = activeDatabase();
    if (!road || !db || road->id().classID != ConstrainedDefinition::DbClassID(db))
        return -1;
    return road->id().featureID;
}

std::wstring ComponentRoadSubSelectionTool::definitionAssemblyStyle()
{
    Database* db = activeDatabase();
    const int64_t row = activeDefinitionRow();
    ConstrainedDefinition definition(db);
    if (!db || row < 0 || !definition.isValid() || !definition.queryID(row))
        return {};
    const fdo::Value style = definition.get(CityFeature::_ManualStyle());
    definition.endQuery();
    return style.IsNull() ? std::wstring() : QString::fromStdString(style.AsUtf8()).toStdWString();
}

bool ComponentRoadSubSelectionTool::styleAssembly(const std::wstring& styleId, Dom& references)
{
    if (styleId.empty())
        return false;
    // The content library's styles (the default cache reads none).
    StyleCache styles{std::wstring()};
    const Style* style = styles.getStyle(styleId, StyleType(0), false);
    if (!style)
        return false;
    Dom body = Dom::Object();
    style->to(body);
    references = body["references"];
    return references.isArray() && references.size() > 0;
}

bool ComponentRoadSubSelectionTool::readActiveRoad(ComponentModel::ComponentRoadModel& model)
{
    const int64_t row = activeDefinitionRow();
    Dom assembly = Dom::Array();
    styleAssembly(definitionAssemblyStyle(), assembly);
    return row >= 0 && ComponentModel::ComponentRoadStore::load(activeDatabase(), row, assembly, model);
}

Database* ComponentRoadSubSelectionTool::database() const
{
    return activeDatabase();
}

int64_t ComponentRoadSubSelectionTool::activeRoadDefinition() const
{
    return activeDefinitionRow();
}

bool ComponentRoadSubSelectionTool::undoCheckpoint(const std::wstring& text, int undoType)
{
    KvonDocument* doc = activeDocument();
    if (!doc || !doc->UndoCheckpoint(QString::fromStdWString(text), UndoType(undoType)))
        return false;
    redrawCommitted(doc, std::exchange(m_lastCommitAreas, ChangedAreas()));
    return true;
}

void ComponentRoadSubSelectionTool::redrawCommitted(KvonDocument* doc, ChangedAreas areas)
{
    if (doc && doc->Model() && !areas.empty())
        doc->Model()->Generate(&areas, false, false, false, false);
}

void ComponentRoadSubSelectionTool::signalFeaturesChanged(short classID)
{
    if (KvonDocument* doc = activeDocument())
        doc->SignalFeaturesChanged(classID);
}

ComponentModel::IDoc::UndoCheckpointTask ComponentRoadSubSelectionTool::makeUndoCheckpointTask(
    const std::set<short>& changedClasses, const std::wstring& text, int undoType, std::function<void()> onFailed)
{
    // The document, not the tool: a one-shot tool may be gone by the time
    // the step is closed.
    QPointer<KvonDocument> doc = activeDocument();
    const ChangedAreas redraw = std::exchange(m_lastCommitAreas, ChangedAreas());
    struct StepCloser {
        std::function<void()> close; // emptied once run
        bool deferred = false;
    };
    auto step = std::make_shared<StepCloser>();
    step->close = [doc, changedClasses, text, undoType, onFailed = std::move(onFailed), redraw]() {
        if (!doc)
            return;
        const bool closed = doc->UndoCheckpoint(QString::fromStdWString(text), UndoType(undoType));
        // Not closed: the rows are put back, and drawn as they are again.
        if (!closed && onFailed)
            onFailed();
        redrawCommitted(doc.data(), redraw);
        if (closed)
            for (short classID : changedClasses)
                doc->SignalFeaturesChanged(classID);
    };
    const auto closeOnce = [step] {
        if (std::function<void()> close = std::exchange(step->close, nullptr))
            close();
    };
    return [doc, step, closeOnce]() {
        if (!doc || !step->close)
            return;
        if (step->deferred) {
            closeOnce();
            return;
        }
        step->deferred = true;
        // An undo before that pass closes the step first, under its name.
        EditCommitQueue::Defer(doc.data(), closeOnce);
    };
}

bool ComponentRoadSubSelectionTool::streetStyleZones(std::vector<StreetStyleZone>& zones) const
{
    zones.clear();
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!reader || activeDefinitionRow() < 0)
        return false;
    const std::wstring& property = CityFeature::_ManualStyle();
    for (int64_t i = 0; i < reader->zoneCount(property); ++i) {
        StreetStyleZone zone;
        Dom value;
        if (!reader->zoneStationRange(property, i, zone.start, zone.end) || !reader->zoneValue(property, i, value)
            || !value.isString() || value.asString().empty() || !(zone.end > zone.start))
            continue;
        zone.streetStyle = QString::fromStdString(value.asString()).toStdWString();
        zones.push_back(std::move(zone));
    }
    return !zones.empty();
}

bool ComponentRoadSubSelectionTool::sectionExtent(const std::wstring& styleId, double& left, double& right) const
{
    if (styleId.empty())
        return false;
    // The content library's styles, as styleAssembly reads them; a street
    // style is laid out as the assembly it converts to.
    StyleCache styles{std::wstring()};
    std::unique_ptr<ComponentModel::AssemblyStyle> converted =
        ComponentModel::StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(styles, styleId, -1, -1,
                                                                                        false, nullptr);
    const vrex::api::ComponentModel::Toolkit toolkit =
        vrex::api::ComponentModel::makeComponentToolkit(styles.createDefinitionLoader());
    const vrex::api::ComponentModel::Assembly* assembly = converted ? &converted->assembly() : nullptr;
    if (!assembly)
        if (const Style* style = styles.getStyle(styleId, StyleType(0), false))
            assembly = toolkit.loader()->loadAssembly(style);
    vrex::api::ComponentModel::AssemblyCrossSection section;
    if (!assembly || !toolkit.computeCrossSection(*assembly, 0.0, section))
        return false;
    const std::vector<std::pair<double, double>> edges = section.getGradingPolyline();
    if (edges.size() != 2)
        return false;
    left = edges.front().first;
    right = edges.back().first;
    return right > left;
}

bool ComponentRoadSubSelectionTool::assemblyReferences(const std::wstring& styleId, Dom& references) const
{
    return styleAssembly(styleId, references);
}

std::wstring ComponentRoadSubSelectionTool::roadAssemblyStyle() const
{
    return definitionAssemblyStyle();
}

bool ComponentRoadSubSelectionTool::styleExists(const std::wstring& styleId) const
{
    // The model's own styles too: an assembly saved earlier under the name
    // would be written over.
    if (const StyleManager* model = ModelCoreServicesImpl::ActiveStyleManager())
        if (model->getStyle(styleId, StyleType(0), false))
            return true;
    // The content library's styles (the default cache reads none).
    StyleCache styles{std::wstring()};
    return styles.getStyle(styleId, StyleType(0), false) != nullptr;
}

bool ComponentRoadSubSelectionTool::saveAssemblyStyle(const std::wstring& styleId, const Dom& references)
{
    Dom body = Dom::Object();
    body["styleType"] = "Component";
    body["references"] = references;
    body["decorations"] = Dom::Array();
    const std::unique_ptr<Style> style = Style::CreateFromEmbedded(body);
    auto* services = dynamic_cast<ModelCore::IComponentRoadServices*>(
        DynamicServiceManager::getService<ModelCore::IRoadServices>().get());
    return style && services && services->addStyle(styleId, *style);
}

ComponentRoadRangeGrip* ComponentRoadSubSelectionTool::makeRangeGrip(IComponentRangeGrip* path, int id,
                                                                     const wchar_t* name, double station,
                                                                     IComponentRangeGrip::MTBOptions options)
{
    auto item = std::make_shared<RangeGripItem>();
    item->id = id;
    item->name = name;
    IComponentRangeGrip::PathLocationData location;
    if (!path || !path->locateStation(item.get(), station, 0.0, location))
        return nullptr;
    auto* grip = new ComponentRoadRangeGrip(this, localEditCS(), path,
                                            {Vec3d(location.x, location.y, location.z), station}, item, options);
    addGizmo(grip);
    grip->Show();
    return grip;
}

int ComponentRoadSubSelectionTool::rangeGripId(void* item)
{
    return item ? static_cast<const RangeGripItem*>(item)->id : 0;
}

bool ComponentRoadSubSelectionTool::centrelineLocation(double station, double sideOffset,
                                                       IComponentRangeGrip::PathLocationData& location) const
{
    Vec3d point, ahead;
    if (!roadPointAt(station, 0.0, point) || !roadPointAt(station, 1.0, ahead))
        return false;
    location.x = point.x;
    location.y = point.y;
    location.z = point.z;
    // The offset point lies to the right: the direction is a quarter turn left of it.
    location.dx = -(ahead.y - point.y);
    location.dy = ahead.x - point.x;
    location.station = station;
    location.sideOffset = sideOffset;
    return true;
}

bool ComponentRoadSubSelectionTool::nearestRoadStation(const Vec3d& local, double& station) const
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation near;
    if (!horizontal || !horizontal->getGeomDataNearPoint(localEdit2World_D(local), near))
        return false;
    station = std::clamp(near.station, horizontal->getStartStation(), horizontal->getEndStation());
    return true;
}

bool ComponentRoadSubSelectionTool::rangeGripLocation(void* item, double station, double sideOffset,
                                                      IComponentRangeGrip::PathLocationData& location)
{
    if (!centrelineLocation(station, sideOffset, location))
        return false;
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        location.length = controller->lengthFor(rangeGripId(item), station);
    return true;
}

bool ComponentRoadSubSelectionTool::snapRangeGrip(IComponentRangeGrip& path, void* item,
                                                  IComponentRangeGrip::PathLocationData& location)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    if (!controller)
        return false;
    double station = location.station;
    const bool allowed = controller->getCorrectedStation(rangeGripId(item), station);
    if (station != location.station)
        path.locateStation(item, station, location.sideOffset, location);
    return allowed;
}

bool ComponentRoadSubSelectionTool::trackRangeGrip(void* item, const IComponentRangeGrip::PathLocationData& location)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    return controller && controller->trackStation(rangeGripId(item), location.station);
}

bool ComponentRoadSubSelectionTool::rangeGripStationForLength(IComponentRangeGrip& path, void* item, double length,
                                                              IComponentRangeGrip::PathLocationData& location)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    return controller && path.locateStation(item, controller->stationForLength(rangeGripId(item), length), 0.0, location);
}

bool ComponentRoadSubSelectionTool::rangeGripTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    if (!controller)
        return false;
    targets = controller->alignTargets(rangeGripId(item));
    return !targets.empty();
}

} // namespace kvon

namespace kvon {

bool ComponentRoadSubSelectionTool::editGripNearPoint(void* item, const Vec3d& local,
                                                      IComponentRangeGrip::PathLocationData& location)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    double station = 0.0;
    if (!controller || !nearestRoadStation(local, station))
        return false;
    controller->getCorrectedStation(rangeGripId(item), station);
    return editGripAtStation(item, station, 0.0, location);
}

bool ComponentRoadSubSelectionTool::editGripAtStation(void* item, double station, double sideOffset,
                                                      IComponentRangeGrip::PathLocationData& location)
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    double corrected = station;
    return controller && controller->getCorrectedStation(rangeGripId(item), corrected)
           && rangeGripLocation(item, station, sideOffset, location);
}

void ComponentRoadSubSelectionTool::callLater(std::function<void()> call)
{
    if (!KvonApplication::Instance())
        return;
    const QPointer<ComponentRoadSubSelectionTool> tool(this);
    MainThread::InvokeAsync(
        [tool, call = std::move(call)] {
            if (tool)
                call();
        },
        MainThread::Normal);
}

} // namespace kvon
