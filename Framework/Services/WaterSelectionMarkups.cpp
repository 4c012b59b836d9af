/*
 * Relays the active document's selection, feature and undo events to plain callbacks, and draws
 * named polylines over its view. Application signals lead to a function that moves the connections
 * from one document to the next and drops the old layers. Setting a layer converts model
 * coordinates to world and then to a local frame before a gizmo is handed to the view's manager.
 * All layers belong to one view at a time, and that view is needed to take them off again.
 */
#include "WaterSelectionMarkups.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>
#include <Framework/Utils/CRSHelper.h>
#include <Framework/Widgets/CanvasGizmoManager.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <Styles/LinearFeatureStyle.h>

#include <QObject>

#include <cmath>

namespace kvon {

namespace {

// Just over the surface the lines lie on, so that it does not hide them.
constexpr double kWaterMarkupLift = 0.05;

// One NaN or infinite coordinate is enough to reject the point.
bool waterMarkupFinite(const Vec3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// The gizmo works in a frame of its own near its lines: the view's world
// coordinates are too large for its single precision.
struct WaterSelectionMarkups::Layer {
    // The generator and the gizmo get the addresses of members of this object, so a layer must
    // stay where it was built; the map therefore holds it by pointer. The members' order matters
    // too: the gizmo, declared last, is destroyed before the frame and generator it refers to.
    Layer(KvonView& view, LocalCS::Axes axes)
        : frame(axes), generator(view.Db(), view.GetGC(), &frame), gizmo(view.GetGC(), &frame, &generator)
    {
    }

    LocalCS frame;
    PlaygroundGenerator generator;
    PolylineGizmo gizmo;
};

WaterSelectionMarkups::WaterSelectionMarkups() : m_receiver(std::make_unique<QObject>())
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    // The signal's view is ignored; the application is asked for its active document instead. The
    // receiver is the connection's context, so the connection ends with it.
    QObject::connect(app, &KvonApplication::DocumentActivated, m_receiver.get(),
                     [this](KvonView*) { follow(KvonApplication::Instance()->ActiveDocument()); });
    QObject::connect(app, &KvonApplication::DocumentClosing, m_receiver.get(), [this](KvonDocument* document) {
        if (document == m_document)
            follow(nullptr);
    });
    QObject::connect(app, &KvonApplication::UnitsChanged, m_receiver.get(), [this] { m_unitsChanged.emit(true); });
    // No activation signal comes for a document that is already open, so it is picked up here.
    follow(app->ActiveDocument());
}

WaterSelectionMarkups::~WaterSelectionMarkups()
{
    // The view's manager was given the gizmos' addresses, so they are taken off before the layers
    // are destroyed.
    clearLayers();
}

signals::connection WaterSelectionMarkups::connect(std::function<void(bool)> callback)
{
    return m_changed.connect(std::move(callback));
}

signals::connection WaterSelectionMarkups::connectUnits(std::function<void()> callback)
{
    return m_unitsChanged.connect(std::move(callback));
}

void WaterSelectionMarkups::follow(KvonDocument* document)
{
    // The receiver is tested as well because at first the document is null too: a first call with
    // null still has to create the receiver.
    if (document == m_document && m_documentReceiver)
        return;
    clearLayers();
    // Replacing the receiver destroys the old one, which cuts the connections to the previous
    // document.
    m_documentReceiver = std::make_unique<QObject>();
    m_document = document;
    if (!document)
        return;
    QObject* context = m_documentReceiver.get();
    QObject::connect(document, &KvonDocument::SelectionChanged, context, [this] {
        // Layers go before the callbacks run, so a callback can set new layers for the new
        // selection without losing them.
        clearLayers();
        notify(true);
    });
    const auto changed = [this] { notify(false); };
    QObject::connect(document, &KvonDocument::FeaturesChanged, context, changed);
    QObject::connect(document, &KvonDocument::FeatureChanged, context, changed);
    QObject::connect(document, &KvonDocument::UndoCompleted, context, changed);
    QObject::connect(document, &KvonDocument::RedoCompleted, context, changed);
}

// `selection` is true for a changed selection and false for changed features, undo and redo, which
// leave the layers in place.
void WaterSelectionMarkups::notify(bool selection)
{
    m_changed.emit(true, selection);
}

bool WaterSelectionMarkups::setLayer(const std::string& name, const std::vector<std::vector<Vec3d>>& lines,
                                     const Color& color)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    // The old layer goes before anything is checked, so a call that returns false also leaves no
    // layer of this name.
    clearLayer(name);
    if (!view || !view->GetGC() || !view->canvasGizmoManager() || !view->Document())
        return false;
    // A view made active without the application's notice (tests do it).
    follow(view->Document());
    // One view pointer serves all layers. Those of another view must be removed through that view
    // before the pointer changes.
    if (m_view && m_view != view)
        clearLayers();

    // Model coordinates into the view's world, as every edit tool converts them.
    CRSHelper crs(view);
    std::vector<std::vector<Vec3d>> world;
    for (const std::vector<Vec3d>& line : lines) {
        std::vector<Vec3d> converted;
        for (const Vec3d& point : line) {
            Vec3d out;
            // Checked on both sides of the conversion. A rejected point is left out and its
            // neighbours are joined: of three points with a bad middle one, a line between the
            // outer two remains.
            if (waterMarkupFinite(point) && crs.TransformDB2World(point, out) && waterMarkupFinite(out))
                converted.push_back(out);
        }
        if (converted.size() > 1)
            world.push_back(std::move(converted));
    }
    if (world.empty())
        return false;

    auto layer = std::make_unique<Layer>(
        *view, view->GetGC()->isGeocentric() ? LocalCS::Axes::EastNorthUp : LocalCS::Axes::World);
    // The origin must be set before any point is made local; the first converted point keeps the
    // local numbers small.
    layer->frame.initialize(world.front().front());
    GeometryBuffer geometry(8, GeometryBuffer::Dim_XYZ, false);
    geometry.SetGeometryType(world.size() > 1 ? GeometryBuffer::GT_MultiLineString : GeometryBuffer::GT_LineString);
    // The flag is true for the first point of each line and so separates the parts of a
    // multi-line.
    for (const std::vector<Vec3d>& line : world)
        for (size_t i = 0; i < line.size(); ++i)
            geometry.AddPoint(i == 0, layer->frame.world2LocalPoint(line[i]));
    MarkupStyle style = PolylineGizmo::DefaultStyle();
    style.color = color;
    style.heightOffset = kWaterMarkupLift;
    layer->gizmo.UpdateGeom(&geometry, &style);
    // The view's frames keep the lines' width on screen as the camera moves.
    view->canvasGizmoManager()->Add(&layer->gizmo);
    m_view = view;
    m_layers[name] = std::move(layer);
    view->RenderLater();
    return true;
}

void WaterSelectionMarkups::clearLayer(const std::string& name)
{
    const auto found = m_layers.find(name);
    if (found == m_layers.end())
        return;
    // Ownership moves out of the map first, so that the gizmo still exists while the manager
    // removes it. `name` may refer to the key of the erased entry, as it does when all layers are
    // cleared, and must not be used after the erase.
    std::unique_ptr<Layer> layer = std::move(found->second);
    m_layers.erase(found);
    if (!m_view)
        return; // the view and its gizmo manager went first
    if (CanvasGizmoManager* gizmos = m_view->canvasGizmoManager(); gizmos && gizmos->Contains(&layer->gizmo))
        gizmos->Remove(&layer->gizmo);
    layer.reset();
    m_view->RenderLater();
}

void WaterSelectionMarkups::clearLayers()
{
    // Each pass erases the first entry, so no iterator is kept across an erase.
    while (!m_layers.empty())
        clearLayer(m_layers.begin()->first);
}

std::vector<std::string> WaterSelectionMarkups::layerNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_layers)
        names.push_back(entry.first);
    return names;
}

} // namespace kvon
