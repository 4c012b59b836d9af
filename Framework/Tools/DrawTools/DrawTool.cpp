/*
 * Turns clicks in the view into a line, polygon or point, previews it as a rubber band with a
 * measure label and a segment length bar, and on finish saves it as markups and makes features
 * from them. Committed vertices live in m_geometry, in a local frame set at the first vertex;
 * m_rubberBand is a throwaway copy with the cursor point added. Mouse moves, typed lengths and
 * auto panning all end in UpdateMarkup(), which redraws the band. FinishDraw() runs SaveMarkup(),
 * CreateFeatures() and UpdateSelection() in that order, then starts an empty shape.
 */
#include "DrawTool.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/GeometrySmoothing.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <map>

namespace kvon {

namespace {

GeometryBuffer::GeometryType drawToolType(const DrawToolSettings* settings)
{
    return settings ? settings->geometryType() : GeometryBuffer::GT_None;
}

const wchar_t* const kBandLines = L"RubberBand";

// The band with the settings' rounded corners, as the features will have them.
GeometryBuffer drawToolSmoothed(const GeometryBuffer& band, const DrawToolSettings* settings)
{
    // Without a style, without need for smoothing or when Smooth fails, the band comes back as
    // drawn, so callers get a usable shape in each case.
    GeometryBuffer rounded;
    const MarkupStyle* style = settings ? settings->lineStyle() : nullptr;
    if (!style || !settings->needsSmoothing()
        || !GeometrySmoothing::Smooth(band, rounded, style->smoothType, style->smoothParam,
                                      MarkupFeaturizer::SmoothingStepDegrees))
        return band;
    return rounded;
}

std::wstring bandVertexName(size_t index)
{
    // One name per vertex index keeps the discs separate elements of the same gizmo, as in
    // RubberBand.Vertex.0.
    return L"RubberBand.Vertex." + std::to_wstring(index);
}


} // namespace

DrawTool::DrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent)
    : DrawToolBase(settings, parent)
{
    // Must come first, as the rubber band takes its dimensions from m_geometry.
    InitGeom();
    m_rubberBand = std::make_unique<GeometryBuffer>(8, m_geometry->dimensionality(), m_geometry->ignore_z());
}

DrawTool::~DrawTool()
{
    ClearLabel();
    RemoveBrivoPolygon();
}

void DrawTool::InitGeom()
{
    const bool is3d = Settings() && Settings()->initGeomIs3d();
    // Starts from an empty buffer; a point count of zero is what the rest of the class reads as no
    // drawing begun. A flat drawing has two dimensions and ignores heights.
    m_geometry = std::make_shared<GeometryBuffer>(8, is3d ? GeometryBuffer::Dim_XYZ : GeometryBuffer::Dim_XY, !is3d);
}

void DrawTool::InitCoordinateSystems(const Vec3d& world)
{
    // The scene is drawn in the model's coordinates: the world point is the
    // first vertex's place in the model.
    initLocalEditCS(world);
    createFeaturizer();
}

void DrawTool::createFeaturizer()
{
    KvonView* documentView = View();
    // The featurizer is given the current edit frame, so it is made again whenever
    // InitCoordinateSystems() moves that frame.
    m_featurizer = std::make_shared<MarkupFeaturizer>(documentView ? documentView->Db() : nullptr, localEditCS(),
                                                      std::wstring());
}

bool DrawTool::hitTerrain(const QPointF& pos, Vec3d& local, bool recentre)
{
    Vec3d world;
    if (!HitTestTerrain(float(pos.x()), float(pos.y()), world))
        return false;
    // Moving the frame would leave vertices already stored in the old one, so the click handler
    // asks for it just for the first vertex.
    if (recentre || !localEditCSInitialized())
        InitCoordinateSystems(world);
    local = world2LocalEditCS_D(world);
    return true;
}

void DrawTool::setSegmentLength(double length, bool locked)
{
    // A length of zero or less becomes -1, which means free, and cannot be locked: (0, true) ends
    // as -1 and unlocked.
    m_segmentLength = length > 0.0 ? length : -1.0;
    m_segmentLocked = locked && m_segmentLength > 0.0;
    UpdateMarkup(false, false);
}

void DrawTool::appendVertex(GeometryBuffer& buffer, const Vec3d& local) const
{
    Vec3d point = local;
    // With a length set, the cursor gives the direction alone: from (0,0) with the cursor at (3,4)
    // and length 10 the vertex lands at (6,8).
    if (m_segmentLength > 0.0 && buffer.point_count() > 0) {
        const Vec3d last = buffer.GetPoint(buffer.point_count() - 1);
        const Vec3d direction = (local - last).normalized();
        // A cursor on the last vertex gives no direction, and the point is then kept as it is.
        if (direction.lengthSquared() > 0.0) {
            point = last + direction * m_segmentLength;
            // The point has moved to other ground, so its height is looked up again.
            if (Gen())
                Gen()->findElevationLocal(point);
        }
    }
    buffer.AddPoint(buffer.point_count() == 0, point);
}

void DrawTool::snapLast(GeometryBuffer& buffer) const
{
    // Holding Ctrl turns snapping off; the modifiers are those of the latest mouse or Enter event.
    if (!Settings() || buffer.point_count() == 0 || (m_modifiers & Qt::ControlModifier))
        return;
    SnapGeom(buffer, int(buffer.point_count()) - 1, *Settings());
}

bool DrawTool::OnMouseButtonDown(QMouseEvent* event)
{
    m_restartOnFinish = false;
    m_modifiers = event->modifiers();
    // An open model is enough: one without features has no extent yet, but
    // its ground is there to draw the first feature on.
    const KvonModel* model = View() ? View()->Model() : nullptr;
    // Kept for the release and for UpdateMarkup(). CancelDraw() clears it, so after a cancel
    // nothing is drawn until the next press.
    m_modelOpen = model && model->Db();
    return DrawToolBase::OnMouseButtonDown(event);
}

bool DrawTool::OnMouseButtonDoubleClick(QMouseEvent*)
{
    // The drawing is committed on the release that follows.
    m_doubleClicked = true;
    return true;
}

bool DrawTool::OnMouseButtonUp(QMouseEvent* event)
{
    m_modifiers = event->modifiers();
    const DrawToolSettings* settings = Settings().get();
    const GeometryBuffer::GeometryType type = drawToolType(settings);
    if (m_modelOpen && settings) {
        // Qt sends press, release, double click, release. The first release has already dealt with
        // the vertex, so this second one adds none to a line or polygon and goes straight to
        // committing.
        if (m_doubleClicked) {
            m_doubleClicked = false;
            // Points are placed here, since the click branch below takes types past GT_Point.
            if (m_geometry->point_count() == 0 && type == GeometryBuffer::GT_Point) {
                Vec3d world;
                if (hitTest(Vec<2, int>(event->pos().x(), event->pos().y()), -1, &world, nullptr)) {
                    InitCoordinateSystems(world);
                    m_geometry->SetGeometryType(type);
                    m_geometry->AddPoint(true, world2LocalEditCS_D(world));
                    m_restartOnFinish = true;
                }
            }
            const size_t count = m_geometry->point_count();
            if (count > 0) {
                // A lone vertex becomes a point feature when the settings allow it.
                if (settings->supportsSingleFeatureMode() && count == 1) {
                    m_geometry->SetGeometryType(GeometryBuffer::GT_Point);
                    m_restartOnFinish = true;
                }
                // Read after the type may have become GT_Point, so that a single point is not
                // judged by the line or polygon minimum.
                const int drawn = m_geometry->geom_type();
                if (drawn == GeometryBuffer::GT_Polygon && count <= 2) {
                    // Too few corners: drawing goes on.
                } else if (drawn == GeometryBuffer::GT_LineString && count < 2) {
                    InitGeom();
                } else {
                    snapLast(*m_geometry);
                    FinishDraw();
                }
            }
        } else if (event->button() == Qt::LeftButton && !mouseMoved() && !gizmoTookPress() && !m_restartOnFinish
                   && int(type) > GeometryBuffer::GT_Point) {
            // A release gets here for a left click that neither dragged nor was taken by a gizmo.
            Vec3d local;
            // Each drawing's frame is centred on its first vertex.
            if (hitTerrain(event->pos(), local, m_geometry->point_count() == 0)) {
                bool added = true;
                if (m_geometry->point_count() == 0) {
                    m_geometry->SetGeometryType(type);
                    m_geometry->AddPoint(true, local);
                    // In single feature mode the start is held back, because one click may still
                    // become a point; the next mouse move announces it in OnMousePosition().
                    if (!settings->supportsSingleFeatureMode())
                        StartDraw();
                } else if (local == m_geometry->GetPoint(m_geometry->point_count() - 1)) {
                    added = false; // the same spot again
                } else {
                    appendVertex(*m_geometry, local);
                    // An unlocked length serves one segment; a locked one stays for those that
                    // follow.
                    if (!m_segmentLocked)
                        m_segmentLength = -1.0;
                    // The typed length is spent: the bar follows the cursor again.
                    if (MiniToolBarEdit* edit = segmentLengthEdit())
                        edit->setModified(false);
                }
                if (added)
                    snapLast(*m_geometry);
                // A limit of 2 ends the line on its second vertex. A limit of 0 never matches,
                // since at least one vertex is stored by now.
                if (type == GeometryBuffer::GT_LineString
                    && int64_t(m_geometry->point_count()) == int64_t(settings->geomPointCountLimit()))
                    FinishDraw();
            }
        }
    }
    // The release is this tool's: no selection or context menu from the
    // navigation tool base while drawing.
    resetPressState();
    return Tool::OnMouseButtonUp(event);
}

bool DrawTool::OnMousePosition(QMouseEvent* event)
{
    if (isDragging())
        drag(event);
    m_cursor = event->pos();
    m_cursorInView = true;
    m_modifiers = event->modifiers();
    // A length neither locked nor typed in the bar is dropped, so the vertex follows the cursor.
    if (!m_segmentLocked && !segmentLengthTyped())
        m_segmentLength = -1.0;
    UpdateMarkup(!(m_modifiers & Qt::ControlModifier));
    // Covers the start held back in single feature mode; otherwise StartDraw() finds the drawing
    // already started and returns.
    if (m_geometry->point_count() == 1)
        StartDraw();
    return true;
}

void DrawTool::UpdateMarkup(bool snap, bool label)
{
    if (m_geometry->point_count() == 0)
        return;
    Vec3d local;
    // Without a terrain hit the band and label go, but the committed vertices stay and the next
    // hit brings the band back.
    if (!m_modelOpen || !hitTerrain(m_cursor, local)) {
        RemoveBrivoPolygon();
        ClearLabel();
        return;
    }
    *m_rubberBand = *m_geometry;
    appendVertex(*m_rubberBand, local);
    // Snapping precedes Close(), because closing appends a point and the last index would no
    // longer be the cursor's.
    if (snap && Settings())
        SnapGeom(*m_rubberBand, int(m_rubberBand->point_count()) - 1, *Settings());
    if (drawToolType(Settings().get()) == GeometryBuffer::GT_Polygon)
        m_rubberBand->Close();
    // A band whose points coincide has no extent and is not drawn.
    const BBox2d box = m_rubberBand->GetBBox2d();
    if (!box.isEmpty() && (box.max.x != box.min.x || box.max.y != box.min.y))
        showRubberBand(drawToolSmoothed(*m_rubberBand, Settings().get()));
    if (label)
        UpdateLabel();
}

void DrawTool::UpdateLabel()
{
    const size_t count = m_rubberBand->point_count();
    if (count < 2) {
        ClearLabel();
        return;
    }
    // Two vertices plus the cursor and the closing point make 4, the first polygon with an area. A
    // line needs 3 points, as the length of a single segment is already in the tool bar.
    const bool polygon = drawToolType(Settings().get()) == GeometryBuffer::GT_Polygon;
    QString text;
    if (ShowLabels()) {
        // The measures are of the shape the features will take.
        if (polygon && count > 3)
            text = tr("Area: ")
                   + PropertyFormatStringUtils::getFormattedValue(drawToolSmoothed(*m_rubberBand, Settings().get()).PolygonArea(0), UT_Area, true, false,
                                                                  -1);
        else if (!polygon && count > 2)
            text = tr("Total Length: ")
                   + PropertyFormatStringUtils::getConvertedAndFormattedDistance(drawToolSmoothed(*m_rubberBand, Settings().get()).PolylineLength(0),
                                                                                 true, false);
    }
    if (text.isEmpty()) {
        // The tool bar does not depend on the text: it already serves the first segment.
        removeLabelText();
        updateToolBar();
        return;
    }
    // The band's centre of area (polygons) or of length (lines); the box's
    // centre where that is undefined.
    Vec2d centre = m_rubberBand->Centroid(polygon ? 2 : 1);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        centre = m_rubberBand->Centroid(0);
    Vec3d where(centre.x, centre.y, 0.0);
    if (Gen())
        Gen()->findElevationLocal(where);
    m_labelText = text;
    showLabel(m_labelText, where);
    updateToolBar();
}

void DrawTool::removeLabelText()
{
    if (m_labelText.isEmpty())
        return;
    m_labelText.clear();
    showLabel(m_labelText, Vec3d());
}

void DrawTool::ClearLabel()
{
    removeLabelText();
    if (m_miniToolBar) {
        // The bar's settings are saved before it is deleted. The edit goes with the bar, hence the
        // null below.
        if (KvonApplication* app = KvonApplication::Instance())
            m_miniToolBar->save(app->UserSettings());
        delete m_miniToolBar.data();
    }
    m_segmentEdit = nullptr;
}

MiniToolBar* DrawTool::miniToolBar() const
{
    return m_miniToolBar.data();
}

MiniToolBarEdit* DrawTool::segmentLengthEdit() const
{
    return m_miniToolBar ? m_segmentEdit : nullptr;
}

bool DrawTool::segmentLengthTyped() const
{
    const MiniToolBarEdit* edit = segmentLengthEdit();
    return edit && edit->isModified();
}

void DrawTool::updateToolBar()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* documentView = View();
    const size_t count = m_rubberBand->point_count();
    // The current segment ends at the cursor point, which comes before a
    // polygon's closing point.
    const bool closed = drawToolType(Settings().get()) == GeometryBuffer::GT_Polygon && count >= 3;
    // Vertices A and B with the cursor C give A B C A, a count of 4: end is 2, the cursor, and the
    // segment runs from index 1. A line A B C has a count of 3 and the same end.
    const size_t end = closed ? count - 2 : count - 1;
    if (!app || !documentView || count < 2 || end < 1)
        return;
    if (!m_miniToolBar) {
        const QString name = Settings() ? QString::fromStdWString(Settings()->className()) : QString();
        // In the view: a window of its own took the keyboard from the view
        // (and, under a window manager, the next click) as it came up.
        m_miniToolBar = new MiniToolBar(app->MainWindow(), documentView, name, MiniToolBar::Placement::InView);
        m_segmentEdit = NewDisplayLengthEdit(QStringLiteral("SegmentLength"), UT_Length, true);
        m_miniToolBar->addEdit(m_segmentEdit);
        // Lets eventFilter() catch Enter and Escape before the edit uses them.
        m_segmentEdit->installEventFilter(this);
        connect(m_segmentEdit, &QLineEdit::returnPressed, this, &DrawTool::UpdateSegmentLength);
        connect(m_segmentEdit, &QLineEdit::textEdited, this, &DrawTool::UpdateSegmentLength);
        m_miniToolBar->init(app->UserSettings());
        m_miniToolBar->show();
    }
    const Vec3d from = m_rubberBand->GetPoint(end - 1);
    const Vec3d to = m_rubberBand->GetPoint(end);
    const bool typed = segmentLengthTyped();
    // The measured length must not overwrite what the user is typing.
    if (!typed)
        m_segmentEdit->setMetres((to - from).length());
    Vec<3, float> screen;
    if (localEditCS() && WorldToScreen(localEditCS()->local2WorldPoint((from + to) * 0.5), screen)) {
        const QSize size = m_miniToolBar->sizeHint();
        QPoint at(int(std::lround(screen.x)) - size.width() / 2, int(std::lround(screen.y)) - size.height() / 2);
        // A short segment puts its middle near the cursor: the bar steps
        // aside, so that the next click places a vertex, not the caret.
        constexpr int clearance = 16;
        const QPoint cursor = m_cursor.toPoint();
        if (QRect(at, size).adjusted(-clearance, -clearance, clearance, clearance).contains(cursor)) {
            // With a bar 30 high and the cursor at y = 100 the bar goes to 54. At y = 40 that
            // would be -6, off the view, so it goes below, to 56.
            const int above = cursor.y() - clearance - size.height();
            at.setY(above >= 0 ? above : cursor.y() + clearance);
        }
        m_miniToolBar->setScreenPos(at.x(), at.y(), false);
    }
}

bool DrawTool::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_segmentEdit && m_miniToolBar) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            if (key != Qt::Key_Escape && m_segmentEdit->isModified())
                UpdateSegmentLength();
            // The view takes the keyboard back for the drawing.
            if (KvonView* documentView = View())
                documentView->setFocus(Qt::OtherFocusReason);
            // Finishing or cancelling in here deletes the bar with its edit. Nothing after this
            // may use m_segmentEdit, and the true return is needed so that Qt does not pass the
            // event to a deleted object.
            OnKeyDown(keyEvent);
            return true;
        }
    }
    return DrawToolBase::eventFilter(watched, event);
}

void DrawTool::UpdateSegmentLength()
{
    // Zero, a negative number or a non-finite entry leaves the length free. The redraw skips
    // snapping, which could change the typed length, and does not refresh the label or bar.
    m_segmentLength = -1.0;
    if (const MiniToolBarEdit* edit = segmentLengthEdit()) {
        const double typed = edit->metres();
        if (std::isfinite(typed) && typed > 0.0)
            m_segmentLength = typed;
    }
    UpdateMarkup(false, false);
}

void DrawTool::showLabel(const QString& text, const Vec3d& where)
{
    ICanvas* gc = canvas();
    KvonView* documentView = View();
    if (text.isEmpty() || !gc || !documentView || !localEditCS()) {
        if (m_labelGizmo) {
            // The view was given a plain pointer, so it must let go of the gizmo before the gizmo
            // is destroyed.
            if (documentView)
                documentView->RemoveCanvasGizmo(m_labelGizmo.get());
            m_labelGizmo.reset();
            redraw();
        }
        return;
    }
    // Kept in world coordinates so that placeLabel() can project it again as the camera moves.
    m_labelWorld = localEditCS()->local2WorldPoint(where);
    if (!m_labelGizmo) {
        m_labelGizmo = std::make_unique<TextGizmo>(gc, std::string(), 2, TextGizmo::HLeft, TextGizmo::VTop, true);
        documentView->AddCanvasGizmo(m_labelGizmo.get());
    }
    m_labelGizmo->SetText(text.toStdString());
    placeLabel();
    redraw();
}

void DrawTool::placeLabel()
{
    ICanvas* gc = canvas();
    if (!m_labelGizmo || !gc)
        return;
    Vec<3, float> screen;
    if (!WorldToScreen(m_labelWorld, screen)) {
        m_labelGizmo->Hide();
        return;
    }
    // Centres the text on the projected point: a box of 80 by 20 at (400,300) starts at (360,290).
    const QRect box = m_labelGizmo->bounds(gc->width(), gc->height());
    m_labelGizmo->SetPosition(
        Vec3f(screen.x - float(box.width()) / 2.0f, screen.y - float(box.height()) / 2.0f, 0.0f));
    m_labelGizmo->Show();
}

void DrawTool::showRubberBand(const GeometryBuffer& band)
{
    if (!canvas() || !localEditCS())
        return;
    if (!m_bandGizmo) {
        m_bandGizmo = std::make_unique<Gizmos::PlaygroundSceneGraphicsGizmo>(this, localEditCS());
        m_bandGizmo->Show();
        m_bandDiscs = 0;
    }
    const MarkupStyle* style = Settings() ? Settings()->lineStyle() : nullptr;
    const Color color = style ? style->color : Color();
    m_bandGizmo->beginUpdate();
    m_bandGizmo->updateElementLines(kBandLines, band, color, false, 0.0, 0.0, false,
                                    style ? style->strokeFile : std::wstring(), false);
    // A disc at each committed vertex, kept at a few pixels on screen.
    const size_t committed = std::min(m_geometry->point_count(), band.point_count());
    // Discs from earlier calls stay, and just the new vertices get one. m_bandDiscs therefore has
    // to return to 0 with the gizmo, or a new one would lack its first discs.
    for (; m_bandDiscs < committed; ++m_bandDiscs) {
        const Vec3d p = band.GetPoint(m_bandDiscs);
        m_bandGizmo->updateElementDisc(bandVertexName(m_bandDiscs), Vec3f(float(p.x), float(p.y), float(p.z)),
                                       Vec2f(0.4f, 0.05f), color, true, 0.0);
    }
    m_bandGizmo->endUpdate();
    // The discs are placed by the screen scaling.
    m_bandGizmo->onGizmoUpdate(0.0f, 0.0f, 0.0);
    redraw();
}

void DrawTool::RemoveBrivoPolygon()
{
    if (!m_bandGizmo)
        return;
    m_bandGizmo->SetDone();
    m_bandGizmo->Hide();
    m_bandGizmo.reset();
    m_bandDiscs = 0;
    redraw();
}

void DrawTool::redraw() const
{
    if (KvonView* documentView = View())
        documentView->RenderLater();
}

bool DrawTool::OnKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        CancelDraw();
        Q_EMIT actionCanceled(this);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const size_t count = m_geometry->point_count();
        const int drawn = m_geometry->geom_type();
        // Enter on a shape that is too small is consumed but does nothing, and the drawing goes
        // on.
        if (count == 0 || (drawn == GeometryBuffer::GT_Polygon && count < 3)
            || (drawn == GeometryBuffer::GT_LineString && count < 2))
            return true;
        m_modifiers = event->modifiers();
        // This refreshes the preview; the cursor point in it is not committed, as FinishDraw()
        // saves m_geometry.
        UpdateMarkup(!(m_modifiers & Qt::ControlModifier));
        FinishDraw();
        return true;
    }
    // The view keeps the keyboard while drawing: a length typed over it
    // goes to the bar's edit, replacing the length it offered.
    if (MiniToolBarEdit* edit = segmentLengthEdit(); edit && !m_miniToolBar->isHidden() && edit->takeTypedKey(event))
        return true;
    return DrawToolBase::OnKeyDown(event);
}

void DrawTool::StartDraw()
{
    // Gives one actionStarted per drawing, however many moves and clicks call this.
    if (m_drawing)
        return;
    m_drawing = true;
    Q_EMIT actionStarted(this);
}

void DrawTool::CancelDraw()
{
    // Emits nothing itself, since suspending and detaching cancel too; the Escape handler sends
    // actionCanceled.
    RemoveBrivoPolygon();
    ClearLabel();
    InitGeom();
    m_drawing = false;
    m_modelOpen = false;
}

void DrawTool::FinishDraw()
{
    ClearLabel();
    if (m_geometry->geom_type() == GeometryBuffer::GT_Polygon)
        m_geometry->Close();
    std::vector<SavedMarkup> markups;
    if (SaveMarkup(markups)) {
        // CreateFeatures() replaces m_geometry with an empty buffer, so whatever needs the drawn
        // shape must run before it returns.
        CreateFeatures(markups);
        if (!markups.empty()) {
            std::vector<int64_t> ids;
            for (const SavedMarkup& markup : markups)
                ids.push_back(markup.first);
            UpdateSelection(ids);
        }
    }
    RemoveBrivoPolygon();
    // After a placed point the tool carries on: actionFinished is not sent and m_drawing keeps its
    // value.
    if (m_restartOnFinish) {
        InitGeom();
        return;
    }
    InitGeom();
    if (m_drawing) {
        // Cleared before the signal, so that a receiver finds the drawing already over.
        m_drawing = false;
        Q_EMIT actionFinished(this);
    }
}

bool DrawTool::SaveMarkup(std::vector<SavedMarkup>& markups)
{
    const DrawToolSettings* settings = Settings().get();
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const size_t count = m_geometry->point_count();
    if (!settings || !db || !m_featurizer || count == 0
        || (m_geometry->geom_type() == GeometryBuffer::GT_Polygon && count <= 2))
        return false;
    if (m_geometry->geom_type() == GeometryBuffer::GT_Polygon)
        m_geometry->Close();
    const ClassID classID = db->GetClassID(settings->className());
    // A copy, so that levelling a land area does not alter the drawn shape.
    GeometryBuffer shape = *m_geometry;
    if (db->GetClassType(classID) == ClassType_LandArea && shape.Is3D() && !shape.ignore_z()) {
        // A land area lies at one height: the middle of the drawn ones.
        const BBox<3, double> box = shape.GetBBox3d();
        // The middle of the lowest and highest, not the mean of all: heights 10, 10 and 14 give
        // 12.
        const double middle = (box.min.z + box.max.z) / 2.0;
        for (size_t i = 0; i < shape.point_count(); ++i) {
            Vec3d p = shape.GetPoint(i);
            p.z = middle;
            shape.SetPoint(i, p);
        }
    }
    const MarkupStyle* style = settings->lineStyle();
    return m_featurizer->GenerateAndSaveMarkup(shape, settings->drawStyle(), classID, markups, style->instanceSpacing,
                                               settings->needsSmoothing() ? style->smoothType
                                                                          : GeometryBuffer::CCT_None,
                                               style->smoothParam)
           && !markups.empty();
}

void DrawTool::CreateFeatures(const std::vector<SavedMarkup>& markups)
{
    RemoveBrivoPolygon();
    const DrawToolSettings* settings = Settings().get();
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!settings || !db || !m_featurizer)
        return;
    BBox2d box = m_geometry->GetBBox2d();
    std::set<ClassType> affected;
    std::vector<int64_t> made;
    const ClassID classID = db->GetClassID(settings->className());
    for (const SavedMarkup& markup : markups) {
        const Dom properties = settings->defaultProps();
        preFeaturizeMarkup();
        const size_t before = made.size();
        featurizeMarkup(markup, properties, made);
        // A markup may yield no row, and then there is no feature to follow up. If it yields
        // several, the hook gets the last.
        if (made.size() > before)
            postFeaturizeMarkup(ClassFeatureID(classID, made.back()), box, affected);
    }
    // The region in the model's coordinates.
    if (const LocalCSTransforms* frame = localEditCS(); frame && frame->isInitialized() && box.isValid()) {
        const Vec3d a = frame->local2WorldPoint(Vec3d(box.min.x, box.min.y, 0.0));
        const Vec3d b = frame->local2WorldPoint(Vec3d(box.max.x, box.max.y, 0.0));
        // Rebuilt from the converted corners, so that minimum and maximum stay in order if the
        // frame turns an axis around.
        box = BBox2d();
        box.extend(Vec2d(a.x, a.y));
        box.extend(Vec2d(b.x, b.y));
    }
    extendChangedRegion(box);

    // New roads and railways join the road topology: junctions are rebuilt
    // and what that touched is signalled and generated again below. Our
    // engine keeps the junctions in any model, not only in Tessaly mode (a
    // new model is never in it).
    std::vector<short> topologyClasses;
    std::map<short, std::vector<BBox2d>> topologyRegions;
    const ClassType classType = db->GetClassType(classID);
    KvonModel* model = documentView->Model();
    if ((classType == ClassType_Road || classType == ClassType_Railway) && !made.empty()
        && box.isValid() && model) {
        model->updateWithProgress([&] {
            const std::shared_ptr<ITopologyUpdater> topology = ITopologyUpdater::Create(db, box);
            if (!topology)
                return;
            // All new features are added before the single update(), and the collectors below work
            // from what it touched.
            for (const int64_t id : made)
                topology->addFeature(ClassFeatureID(classID, id));
            const std::set<ClassFeatureID> touched = topology->update();
            IPrimitiveScheduler::FlushModelPrimitives();
            if (const auto roadsApp = DynamicServiceManager::getService<IRoadsAppServices>()) {
                roadsApp->collectChangedClassIDs(touched, topologyClasses);
                roadsApp->collectChangedRegions(touched, topologyRegions, box);
            }
        });
    }
    InitGeom();

    Analytics::Waypoint waypoint(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed.Input");
    waypoint.addAttribute(L"Pravo.AssetType", settings->className());
    waypoint.addAttribute(L"Pravo.AssetStyleName", settings->drawStyle());
    waypoint.addAttribute(L"Pravo.Operation", L"Create");
    Analytics::WaypointReached(waypoint);

    if (KvonDocument* doc = documentView->Document()) {
        // The undo checkpoint is set before listeners hear of the change.
        doc->UndoCheckpoint(createUndoText(), UndoType_Default);
        doc->SignalFeaturesChanged(classID);
        for (const ClassType type : affected)
            for (const ClassID id : db->GetClassIDs(type))
                doc->SignalFeaturesChanged(id);
        for (const short id : topologyClasses)
            doc->SignalFeaturesChanged(ClassID(id));
    }
    // An invalid region leaves nothing to generate again, though the signals above have gone out.
    if (!box.isValid())
        return;
    // Regions found by the topology update come first and the drawn box is appended, since the
    // drawn class may already have entries there.
    std::map<short, std::vector<BBox2d>> regions = std::move(topologyRegions);
    regions[short(classID)].push_back(box);
    const ClassID markupClass = Markup::DbClassID(db);
    if (markupClass >= 0)
        regions[short(markupClass)].push_back(box);
    for (const ClassType type : affected)
        for (const ClassID id : db->GetClassIDs(type))
            regions[short(id)].push_back(box);
    RegenRegions(&regions);
}

// Hook for derived tools: classes put in the set are signalled and generated again over the drawn
// region.
void DrawTool::postFeaturizeMarkup(const ClassFeatureID&, const BBox2d&, std::set<ClassType>&) const {}

void DrawTool::featurizeMarkup(const SavedMarkup& markup, const Dom& properties, std::vector<int64_t>& made)
{
    m_featurizer->FeaturizeMarkup(markup.first, m_geometry->geom_type(), markup.second.styleName, properties, made);
}

QString DrawTool::createUndoText() const
{
    return QStringLiteral("New feature");
}

void DrawTool::UpdateSelection(const std::vector<int64_t>& markupIDs)
{
    KvonView* documentView = View();
    const ClassID markupClass = documentView ? Markup::DbClassID(documentView->Db()) : ClassID(-1);
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!selection || markupClass < 0)
        return;
    // The saved markups are selected, not the features made from them, so the ids are paired with
    // the markup class.
    std::vector<ClassFeatureID> ids;
    for (const int64_t id : markupIDs)
        ids.emplace_back(markupClass, id);
    selection->combineFeatures(SelectionSet::Replace, ids);
}

void DrawTool::becameActive()
{
    if (const std::shared_ptr<SelectionSet> selection = GetSelectionSet())
        selection->clear();
    DrawToolBase::becameActive();
}

void DrawTool::detachView()
{
    ResetMarkupLayerVisibility();
    // Cancelling needs the view to take down the label, so it comes before the base class
    // detaches.
    CancelDraw();
    DrawToolBase::detachView();
}

void DrawTool::setSuspended(bool suspended)
{
    updateCursor(!suspended);
    // An unfinished drawing is dropped, not kept for resuming.
    if (suspended)
        CancelDraw();
    DrawToolBase::setSuspended(suspended);
}

void DrawTool::autoPan(double elapsed)
{
    // Pans just while a shape is begun and the cursor is in the view, and not during a drag.
    if (!m_cursorInView || m_geometry->point_count() == 0 || isDragging())
        return;
    if (!autoPanTowards(m_cursor, elapsed))
        return;
    // The cursor now points at other ground.
    UpdateMarkup(!(m_modifiers & Qt::ControlModifier));
    redraw();
}

void DrawTool::animate(double elapsed)
{
    // The crosshair only where a click draws: not over the view's own
    // buttons and panels.
    if (KvonView* documentView = View(); documentView && !suspended())
        updateCursor(documentView->underMouse() && !documentView->IsMouseOverCanvasGizmo());
    autoPan(elapsed);
    // Screen-sized parts and the label follow the camera.
    if (m_bandGizmo)
        m_bandGizmo->onGizmoUpdate(0.0f, 0.0f, elapsed);
    placeLabel();
    DrawToolBase::animate(elapsed);
}

void DrawTool::OnViewCursorEnter()
{
    DrawToolBase::OnViewCursorEnter();
    updateCursor(true);
}

void DrawTool::OnViewCursorLeave()
{
    // Stops auto panning; the band and vertices stay for the cursor's return.
    m_cursorInView = false;
    updateCursor(false);
    DrawToolBase::OnViewCursorLeave();
}

} // namespace kvon
