/*
 * Measures from the camera's eye to the point under the cursor and keeps readings in the view on
 * request. updateActiveGizmo() maintains one live RangeData in world coordinates and passes it to
 * the cross hairs. makePersistent(), reached by a left click or the R key, converts that reading
 * to the local edit frame and wraps it in a gizmo of its own. The frame is set up from a valid hit
 * before the first RangeData is created with it.
 */
#include <Framework/Tools/Measurement/RangeFinderTool.h>

#include <Framework/KvonView.h>
#include <Framework/Tools/Measurement/CrossHairsGizmo.h>
#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/RangeFinderPersistentGizmo.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kvon {

RangeFinderTool::RangeFinderTool(QObject* parent) : MeasurementToolBase(parent)
{
    setObjectName(QStringLiteral("RangeFinderTool"));
}

RangeFinderTool::~RangeFinderTool() = default;

void RangeFinderTool::attachView(IView* view)
{
    MeasurementToolBase::attachView(view);
    // The cross hairs are made as soon as a view is attached, without waiting for a click.
    if (this->view())
        registerActiveGizmo(createGizmoInstance());
}

void RangeFinderTool::detachView()
{
    MeasurementToolBase::detachView();
    // The live reading was created with the local edit frame, so it is dropped here; the next
    // valid hit makes a new one.
    setCurrentMeasurement(nullptr);
}

Gizmo* RangeFinderTool::createGizmoInstance() const
{
    KvonView* documentView = View();
    auto* crossHairs = new CrossHairsGizmo(documentView);
    if (documentView) {
        // The pointer's present position is mapped into the view, so the cross hairs start under
        // it before any mouse move.
        const QPoint at = documentView->mapFromGlobal(QCursor::pos());
        crossHairs->setPosition(float(at.x()), float(at.y()));
    }
    crossHairs->Show();
    return crossHairs;
}

double RangeFinderTool::AltitudeAboveTerrain(const ICanvas& canvas, const Vec3d& point)
{
    Vec3d ground = point;
    // The lookup writes its result into ground, which is why it works on a copy of the point.
    // Without an elevation the altitude is 0, the same as for a point on the ground.
    if (!canvas.findElevationECEF(ground))
        return 0.0;
    const double distance = (point - ground).length();
    // Earth-centred: above is further from the centre; a model's own
    // coordinates: above is higher z.
    const double above = canvas.isGeocentric() ? point.lengthSquared() - ground.lengthSquared() : point.z - ground.z;
    // The size comes from the distance and only the sign from above. In a model's own coordinates,
    // a point at z 12 over ground at z 10 gives 2, and one at z 7 gives -3.
    return above > 0.0 ? distance : above < 0.0 ? -distance : 0.0;
}

void RangeFinderTool::updateActiveGizmo()
{
    ICanvas* drawn = canvas();
    const ICamera* camera = drawn ? drawn->getCamera() : nullptr;
    if (hit().isValid() && drawn && camera) {
        const Vec3d target = hit().point;
        const Vec3d eye = camera->viewPoint().eye;
        const double altitude = AltitudeAboveTerrain(*drawn, target);
        // Set up once, so later readings share the frame that stored gizmos were built in.
        if (!localEditCSInitialized())
            initLocalEditCS(target);
        if (!currentMeasurement())
            setCurrentMeasurement(std::make_shared<RangeData>(localEditCS()));
        static_cast<RangeData&>(*currentMeasurement()).set(eye, target, altitude, false);
    } else if (currentMeasurement()) {
        // Without a hit the reading is emptied but the object stays, so the cross hairs turn
        // invalid below and makePersistent() stores nothing.
        currentMeasurement()->clear();
    }
    auto* crossHairs = dynamic_cast<CrossHairsGizmo*>(activeGizmo());
    if (!crossHairs)
        return;
    const auto* range = dynamic_cast<const RangeData*>(currentMeasurement().get());
    crossHairs->setValidMode(range && !range->empty());
    crossHairs->updateData(range);
    crossHairs->setPosition(mousePosition().x, mousePosition().y);
}

bool RangeFinderTool::OnMouseButtonUp(QMouseEvent* event)
{
    // A release that ends a drag takes no reading, so moving the view does not leave gizmos
    // behind.
    if (event->button() == Qt::LeftButton && !releaseEndsDrag())
        makePersistent();
    // Goes straight to NavToolBase, so MeasurementToolBase's handling of a release is not run for
    // this tool.
    return NavToolBase::OnMouseButtonUp(event);
}

bool RangeFinderTool::OnKeyDown(QKeyEvent* event)
{
    if (!event || suspended())
        return false;
    switch (event->key()) {
    case Qt::Key_R:
        makePersistent();
        return true;
    case Qt::Key_T:
        setGizmosVisible(!measurementsVisible(), true);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        if (currentMeasurement() && !currentMeasurement()->empty())
            currentMeasurement()->clear();
        // Escape and Backspace clear the reading and still go on to the base class, unlike R and
        // T, which end here.
        break;
    default:
        break;
    }
    return MeasurementToolBase::OnKeyDown(event);
}

void RangeFinderTool::makePersistent()
{
    const auto* range = dynamic_cast<const RangeData*>(currentMeasurement().get());
    if (!range || range->empty())
        return;
    // Gizmo shapes use float coordinates, so the ends are made local first. At Earth-centred
    // magnitudes of about 6,400,000 metres neighbouring floats are 0.5 apart.
    const Vec3f s = world2LocalEditCS(range->startPoint());
    const Vec3f q = world2LocalEditCS(range->endPoint());
    // The altitude is taken over from the live reading, as no terrain lookup is made for the
    // converted points.
    auto stored = std::make_shared<RangeData>(localEditCS(), Vec3d(s.x, s.y, s.z), Vec3d(q.x, q.y, q.z),
                                              range->verticalDistance(), true);
    auto* gizmo = new RangeFinderPersistentGizmo(canvas(), localEditCS(), stored,
                                                 PathGizmo::SymbolConfig{0.9f, Color::fromPacked(0xFFFFFFFF)});
    gizmo->Show();
    addPersistentGizmo(gizmo);
}

void RangeFinderTool::onUserUnitChanged()
{
    for (Gizmo* gizmo : m_gizmos)
        if (auto* reading = dynamic_cast<RangeFinderPersistentGizmo*>(gizmo))
            reading->updateLabelsText();
}

} // namespace kvon
