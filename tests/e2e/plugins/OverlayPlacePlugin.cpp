// A plug-in for the overlay placing end-to-end test, built only with the
// tests and copied by the test into an application folder of its own.
// Before the model opens it adds a terrain overlay to the sample model, a
// plain magenta image. In the real program, with the model open and drawn
// from above, it counts the image's pixels, selects the overlay, starts the
// edit tool, and through the edit menu's "Place by Reference Points" places
// the overlay with one pair of points (mouse events on the view: a double
// click on the overlay, a move to the target, Return). Then the overlay lies
// moved by the pair's offset on the canvas and in the model, the next frame
// shows its pixels moved by as much, Undo reads "Undo: Transform Terrain
// Overlay", and after Undo the overlay and its pixels are back.
// It writes status.txt in ORIV_E2E_OVERLAY_OUT ("value ..." lines, then
// "ok <text>" or "failed <text>") and the screenshots overlay_before.png and
// overlay_placed.png. Then the property stack's Opacity slider of the
// selected overlay is dragged to 37 with mouse events: while it is held the
// overlay is drawn at 37 % (its pixels change), and when it is let go the
// model's row keeps 0.37 and the overlay stays drawn so (overlay_opacity.png).
// Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eSlider.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/TerrainOverlayPlacingTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/LabeledSliderQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QRect>

#include <cmath>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& overlayFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The overlay's image in the view: how many pixels, their centre and the
// box around them; with a box to look in, how many lie inside and outside.
struct OverlayPixels {
    int count = 0;
    QPointF centre;
    QRect box;
    int inside = 0, outside = 0;
};

struct OverlayState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    kvon::ClassFeatureID overlay;
    kvon::TerrainOverlayConfig before;
    OverlayPixels drawnBefore;
    QPoint from, to;   // the pair's pixels: on the overlay, the target
    Vec3d offset;      // the ground under `to` minus the ground under `from`
    QString lastSeen; // the last look at the image, for a timeout
    QImage opaque;    // the frame before the opacity slider moved
    QPoint sliderAt;  // where the slider's handle is held
};

OverlayState& overlayState()
{
    static OverlayState state;
    return state;
}

kvon::KvonView* overlayView()
{
    return oriv::e2e::activeView();
}

bool overlayFail(const QString& message)
{
    overlayFlow().finish(false, message);
    return false;
}

kvon::Tool* overlayCurrentTool()
{
    kvon::KvonView* view = overlayView();
    return view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
}

QString overlayUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

// An overlay for the model: a plain magenta image in the model's files
// folder, placed as an 80 m square south-west of the terrain's middle.
bool overlayAdd(const QString& modelPath, QString& footprint, QString& error)
{
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(modelPath.toStdWString(), &error);
    if (!db)
        return false;
    const QString file = QStringLiteral("overlays/park.png");
    const QString path = QString::fromStdWString(db->FilesPath()) + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    if (!image.save(path)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    const kvon::BBox2d terrain = kvon::DatabaseTable(db.get(), db->GetClassID(L"Terrain")).queryExtent();
    if (terrain.isEmpty()) {
        error = QStringLiteral("the model has no terrain");
        return false;
    }
    // The model's own overlay class, as every new model has.
    const kvon::ClassID overlays = kvon::TerrainOverlaySupport::GetOverlayClassID(db.get());
    if (overlays < 0) {
        error = QStringLiteral("the model has no terrain overlay class");
        return false;
    }
    const kvon::Vec2d middle = terrain.center();
    const kvon::BBox2d square(middle - kvon::Vec2d(100, 100), middle - kvon::Vec2d(20, 20));
    kvon::DatabaseTable row(db.get(), overlays);
    row.set(L"Name", std::wstring(L"Park"));
    row.set(kvon::CityObject::_Uri(), file.toStdWString());
    row.set(kvon::TerrainOverlaySupport::GetOpacityColumnName(), 1.0);
    row.setExtent(square);
    row.setGeometryBuffer(kvon::GeometryBuffer(square));
    const int64_t id = row.insert();
    if (id < 0 || !db->CommitChanges("Terrain overlay", 0) || !row.queryID(id))
        return false;
    footprint = QString::fromLatin1(row.getGeometry().toHex().toUpper());
    return true;
}

bool overlayMagenta(const QColor& c)
{
    // Lit or half transparent, the image stays far from the ground's greens and browns.
    return c.red() > 90 && c.blue() > 90 && c.green() * 1.6 < c.red() && c.green() * 1.6 < c.blue();
}

bool overlayCountPixels(const QString& shotName, OverlayPixels& pixels, const QRect& lookIn = QRect())
{
    const QImage shot = overlayView()->grabFramebuffer();
    if (shot.isNull())
        return false;
    shot.save(QDir(overlayFlow().out).filePath(shotName));
    const qreal ratio = shot.devicePixelRatio() > 0 ? shot.devicePixelRatio() : 1.0;
    pixels = OverlayPixels();
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (overlayMagenta(shot.pixelColor(x, y))) {
                const QPoint at(int(x / ratio), int(y / ratio));
                ++pixels.count;
                sx += at.x();
                sy += at.y();
                pixels.box |= QRect(at, QSize(1, 1));
                ++(lookIn.contains(at) ? pixels.inside : pixels.outside);
            }
    if (pixels.count > 0)
        pixels.centre = QPointF(sx / pixels.count, sy / pixels.count);
    return true;
}

QString overlayPixelsText(const OverlayPixels& p)
{
    return QStringLiteral("%1 at %2 %3 (%4 inside, %5 outside)")
        .arg(p.count)
        .arg(p.centre.x(), 0, 'f', 1)
        .arg(p.centre.y(), 0, 'f', 1)
        .arg(p.inside)
        .arg(p.outside);
}

bool overlayPlacement(kvon::TerrainOverlayConfig& config)
{
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    return gc && gc->getTerrainOverlay(overlayState().overlay, config);
}

// The overlay drawn with its image, seen whole from above.
bool overlayDrawn()
{
    OverlayState& s = overlayState();
    kvon::KvonView* view = overlayView();
    const std::vector<kvon::ClassFeatureID> overlays = kvon::TerrainOverlaySupport(view->Db(), {}).getOverlays(false);
    if (overlays.size() != 1)
        return overlayFail(QStringLiteral("the model has %1 overlays, not one").arg(overlays.size()));
    s.overlay = overlays.front();
    if (!overlayPlacement(s.before))
        return false;
    view->postUpdate();
    if (!overlayCountPixels(QStringLiteral("overlay_before.png"), s.drawnBefore) || s.drawnBefore.count < 400)
        return false;
    overlayFlow().note(QStringLiteral("value drawn before %1 in %2 %3 %4 %5")
                           .arg(overlayPixelsText(s.drawnBefore))
                           .arg(s.drawnBefore.box.left())
                           .arg(s.drawnBefore.box.top())
                           .arg(s.drawnBefore.box.width())
                           .arg(s.drawnBefore.box.height()));
    return true;
}

kvon::EditTool* overlayEditTool()
{
    return qobject_cast<kvon::EditTool*>(overlayCurrentTool());
}

// The edit entry of the canvas toolbar, through its registered command.
bool overlayStartEditTool()
{
    auto* view = dynamic_cast<StudioView*>(overlayView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return overlayFail(QStringLiteral("the view has no draw tools"));
    if (overlayEditTool())
        return true;
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries())
        if (entry.command && entry.command->getName() == "Tools.Edit") {
            if (!entry.command->isEnabled())
                return false;
            entry.command->trigger();
            return overlayEditTool() != nullptr
                || overlayFail(QStringLiteral("Tools.Edit did not start the edit tool"));
        }
    return overlayFail(QStringLiteral("no edit tool entry"));
}

kvon::TerrainOverlayPlacingTool* overlayPlacingTool()
{
    return qobject_cast<kvon::TerrainOverlayPlacingTool*>(overlayCurrentTool());
}

// The edit tool's menu for the selected overlay, as a right click builds
// it, and its "Place by Reference Points" entry, with the cursor on the
// overlay: the tool starts its first point there.
bool overlayMenuEntry()
{
    OverlayState& s = overlayState();
    kvon::EditTool* editTool = overlayEditTool();
    if (!editTool)
        return overlayFail(QStringLiteral("the edit tool is not current"));
    const unsigned flags = editTool->ContextMenuFlags();
    if (!(flags & kvon::ContextMenuEdit::PlaceByReferencePoints))
        return overlayFail(QStringLiteral("the edit menu of the selected overlay has no placing entry (flags %1)")
                               .arg(flags, 0, 16));
    kvon::KvonView* view = overlayView();
    s.from = s.drawnBefore.centre.toPoint();
    s.to = s.from + QPoint(90, 50);
    Vec3d fromGround, toGround;
    if (!oriv::e2e::pick(s.from, fromGround) || !oriv::e2e::pick(s.to, toGround))
        return overlayFail(QStringLiteral("no ground under the pair's pixels"));
    s.offset = toGround - fromGround;
    overlayFlow().note(QStringLiteral("value pair offset %1 %2 %3")
                           .arg(s.offset.x, 0, 'f', 3)
                           .arg(s.offset.y, 0, 'f', 3)
                           .arg(s.offset.z, 0, 'f', 3));
    QCursor::setPos(view->mapToGlobal(s.from));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(s.from), QPointF(view->mapToGlobal(s.from)), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
    kvon::ContextMenuEdit menu(editTool, &click, int(flags));
    auto* entry = menu.findChild<QAction*>(QStringLiteral("kTransformOverlayByRefPoints"));
    if (!entry || entry->text() != QLatin1String("Place by Reference Points"))
        return overlayFail(QStringLiteral("the menu has no entry \"Place by Reference Points\""));
    entry->trigger();
    kvon::TerrainOverlayPlacingTool* tool = overlayPlacingTool();
    if (!tool || tool->overlayId() != s.overlay)
        return overlayFail(QStringLiteral("the entry did not start placing the overlay"));
    // The cursor is where the user right-clicked; the point follows it there.
    oriv::e2e::sendMouse(QEvent::MouseMove, s.from, Qt::NoButton, Qt::NoButton);
    if (tool->referencePoints().size() != 1
        || (tool->referencePoints().front().position - fromGround).length() > 1e-6)
        return overlayFail(QStringLiteral("the first reference point is not on the overlay under the cursor"));
    return true;
}

void overlayDoubleClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The overlay point confirmed, the model point moved to the target and
// confirmed with Return.
bool overlayOnePair()
{
    const OverlayState& s = overlayState();
    overlayDoubleClick(s.from);
    for (int step = 1; step <= 5; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, s.from + (s.to - s.from) * step / 5, Qt::NoButton, Qt::NoButton);
    if (kvon::TerrainOverlayPlacingTool* tool = overlayPlacingTool())
        tool->animate(0.02); // the ghost follows on the next frame; no need to wait for one
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

bool overlayNear(const Vec3d& a, const Vec3d& b)
{
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 && std::abs(a.z - b.z) < 1e-3;
}

// The canvas and the model both hold the moved placement, as one undo step.
bool overlayMoved()
{
    const OverlayState& s = overlayState();
    kvon::TerrainOverlayConfig now, stored;
    if (overlayUndoText() != QLatin1String("Undo: Transform Terrain Overlay") || !overlayPlacement(now))
        return false;
    const Vec3d moved = now.position - s.before.position;
    overlayFlow().note(QStringLiteral("value moved by %1 %2 %3")
                           .arg(moved.x, 0, 'f', 3)
                           .arg(moved.y, 0, 'f', 3)
                           .arg(moved.z, 0, 'f', 3));
    if (!overlayNear(moved, s.offset))
        return overlayFail(QStringLiteral("the overlay moved by %1 %2 %3, not by the pair's offset")
                               .arg(moved.x)
                               .arg(moved.y)
                               .arg(moved.z));
    if (!kvon::TerrainOverlaySupport::ReadPlacement(s.overlay, overlayView()->Db(), stored)
        || std::abs(stored.position.x - now.position.x) > 1e-3 || std::abs(stored.position.y - now.position.y) > 1e-3)
        return overlayFail(QStringLiteral("the model does not hold the moved placement"));
    if (std::abs(now.opacity - s.before.opacity) > 1e-6 || now.renderPriority != s.before.renderPriority)
        return overlayFail(QStringLiteral("the overlay kept the ghost's opacity or priority"));
    return true;
}

// The view after a change shows the image's pixels in the box where
// they were first seen, moved by `shift`: most of them (roads and buildings
// stand over a part) and next to none elsewhere.
bool overlayDrawnAt(const QPoint& shift, const QString& shotName, const char* what)
{
    // Grabbing draws the view as it is now: no need to wait for a frame.
    const OverlayPixels& before = overlayState().drawnBefore;
    // A pixel of slack around the box: the ground is not flat.
    const QRect box = before.box.translated(shift).adjusted(-3, -3, 3, 3);
    OverlayPixels now;
    if (!overlayCountPixels(shotName, now, box))
        return false;
    overlayState().lastSeen = overlayPixelsText(now);
    if (now.inside < before.count * 0.7 || now.outside > before.count * 0.02)
        return false; // not drawn there yet
    overlayFlow().note(QStringLiteral("value drawn %1 %2").arg(QLatin1String(what), overlayPixelsText(now)));
    return true;
}

bool overlayRestored()
{
    const OverlayState& s = overlayState();
    kvon::TerrainOverlayConfig now, stored;
    if (!overlayPlacement(now) || !overlayNear(now.position, s.before.position))
        return false;
    if (!kvon::TerrainOverlaySupport::ReadPlacement(s.overlay, overlayView()->Db(), stored)
        || !overlayNear(Vec3d(stored.position.x, stored.position.y, 0), Vec3d(s.before.position.x, s.before.position.y, 0)))
        return overlayFail(QStringLiteral("after Undo the model does not hold the first placement"));
    overlayFlow().note(QStringLiteral("value undone at %1 %2").arg(now.position.x, 0, 'f', 3).arg(now.position.y, 0, 'f', 3));
    return true;
}

// The visible opacity slider of the property stack, titled by its column
// (the model names no display name for it); null without one.
QSlider* overlayOpacitySlider()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return nullptr;
    for (auto* row : column->findChildren<kvon::uiplatform::qt::LabeledSliderQWidget*>())
        if (row->titleLabel()->text() == QLatin1String("OPACITY") && row->isVisibleTo(column) && row->slider())
            return row->slider();
    return nullptr;
}

// Inside the box where the image was first seen: the mean of how far each
// pixel moved between two frames (sum over the three channels).
double overlayMeanChange(const QImage& a, const QImage& b)
{
    const QRect box = overlayState().drawnBefore.box.adjusted(4, 4, -4, -4);
    double sum = 0.0;
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!a.rect().contains(x, y) || !b.rect().contains(x, y))
                continue;
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    return n ? sum / n : 0.0;
}

float overlayCanvasOpacity()
{
    kvon::TerrainOverlayConfig now;
    return overlayPlacement(now) ? now.opacity : -1.0f;
}

// The slider shows the row's full opacity; its handle is pressed and
// dragged to 37 and held there.
bool overlayDragOpacity()
{
    OverlayState& s = overlayState();
    QSlider* slider = overlayOpacitySlider();
    if (!slider)
        return false; // the stack shows the overlay's panel after the selection
    if (slider->value() != 100)
        return overlayFail(QStringLiteral("the Opacity slider shows %1 for an opaque overlay").arg(slider->value()));
    s.opaque = overlayView()->grabFramebuffer();
    QPoint from;
    if (!oriv::e2e::pressSliderHandle(slider, from))
        return overlayFail(QStringLiteral("the Opacity slider did not take the press on its handle"));
    oriv::e2e::moveSliderHandle(slider, from, 37, s.sliderAt);
    overlayFlow().note(QStringLiteral("value opacity dragged to %1, drawn at %2")
                           .arg(slider->value())
                           .arg(overlayCanvasOpacity(), 0, 'f', 2));
    if (std::abs(overlayCanvasOpacity() - slider->value() * 0.01f) > 1e-4)
        return overlayFail(QStringLiteral("the overlay is not drawn at the dragged opacity"));
    return true;
}

// While the handle is held the overlay's pixels show the ground through it.
bool overlayShowsThrough()
{
    const QImage now = overlayView()->grabFramebuffer();
    const double change = overlayMeanChange(overlayState().opaque, now);
    overlayState().lastSeen = QStringLiteral("mean change %1").arg(change, 0, 'f', 1);
    if (change < 60.0)
        return false;
    now.save(QDir(overlayFlow().out).filePath(QStringLiteral("overlay_opacity.png")));
    overlayFlow().note(QStringLiteral("value opacity pixels changed by %1").arg(change, 0, 'f', 1));
    return true;
}

double overlayStoredOpacity()
{
    kvon::DatabaseTable row(overlayView()->Db(), overlayState().overlay.classID);
    if (!row.isValid() || !row.queryID(overlayState().overlay.featureID)
        || row.isNull(kvon::TerrainOverlaySupport::GetOpacityColumnName()))
        return -1.0;
    return row.get(kvon::TerrainOverlaySupport::GetOpacityColumnName()).AsReal();
}

// Let go: the row keeps the slider's opacity and the overlay stays drawn so.
bool overlayOpacityStored()
{
    const double stored = overlayStoredOpacity();
    if (std::abs(stored - 0.37) > 0.015)
        return false;
    overlayView()->postUpdate();
    if (std::abs(overlayCanvasOpacity() - stored) > 1e-4
        || overlayMeanChange(overlayState().opaque, overlayView()->grabFramebuffer()) < 60.0)
        return overlayFail(QStringLiteral("after the slider was let go the overlay is drawn at %1, not at the stored %2")
                               .arg(overlayCanvasOpacity())
                               .arg(stored));
    overlayFlow().note(QStringLiteral("value opacity stored %1").arg(stored, 0, 'f', 2));
    return true;
}

bool overlaySelect()
{
    const kvon::ClassFeatureID& id = overlayState().overlay;
    overlayView()->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, id.classID, id.featureID);
    return true;
}

std::vector<Step> overlaySteps()
{
    oriv::e2e::Flow& flow = overlayFlow();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, overlayState().settled, overlayState().framesBefore, 450.0);
    steps.push_back({QStringLiteral("the overlay's image drawn"), &overlayDrawn});
    steps.push_back({QStringLiteral("the overlay selected"), &overlaySelect});
    steps.push_back({QStringLiteral("Tools.Edit"), &overlayStartEditTool});
    steps.push_back({QStringLiteral("Place by Reference Points"), &overlayMenuEntry});
    steps.push_back({QStringLiteral("one pair and Return"), &overlayOnePair});
    steps.push_back({QStringLiteral("moved by the pair's offset"), &overlayMoved});
    steps.push_back({QStringLiteral("drawn at its new place"), [] {
                         const OverlayState& s = overlayState();
                         return overlayDrawnAt(s.to - s.from, QStringLiteral("overlay_placed.png"), "placed");
                     }});
    steps.push_back(
        {QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("back in its place"), &overlayRestored});
    steps.push_back({QStringLiteral("drawn in its place again"), [] {
                         return overlayDrawnAt(QPoint(), QStringLiteral("overlay_undone.png"), "undone");
                     }});
    steps.push_back({QStringLiteral("the overlay selected for its panel"), &overlaySelect});
    steps.push_back({QStringLiteral("the Opacity slider dragged to 37"), &overlayDragOpacity});
    steps.push_back({QStringLiteral("the ground shows through the overlay"), &overlayShowsThrough});
    steps.push_back({QStringLiteral("the Opacity slider let go"), [] {
                         if (QSlider* slider = overlayOpacitySlider())
                             oriv::e2e::releaseSliderHandle(slider, overlayState().sliderAt);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the model keeps the opacity"), &overlayOpacityStored});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("overlay placing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = overlayFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_OVERLAY_MODEL", "ORIV_E2E_OVERLAY_OUT"))
        return 0;
    flow.logName = QStringLiteral("overlay placing flow");
    QString error, footprint;
    if (!overlayAdd(flow.model, footprint, error)) {
        flow.finish(false, QStringLiteral("no overlay in the model: ") + error);
        return 0;
    }
    flow.note(QStringLiteral("footprint ") + footprint);
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = overlaySteps();
    flow.timeoutDetail = [] {
        kvon::Tool* current = overlayCurrentTool();
        kvon::TerrainOverlayConfig now;
        const bool placed = overlayPlacement(now);
        return QStringLiteral("tool %1, overlay at %2 %3, undo '%4', image seen %5")
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"))
            .arg(placed ? now.position.x : 0.0, 0, 'f', 3)
            .arg(placed ? now.position.y : 0.0, 0, 'f', 3)
            .arg(overlayUndoText(), overlayState().lastSeen);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
