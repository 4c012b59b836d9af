/*
 * Draws a coloured tube along each girder of a bridge that the analysis has put in a class, and a
 * text label with its ratio. addTo creates the gizmo, lets a controller fill it through the
 * setters, then calls build, which turns the stored colours and ratios into shapes and labels. The
 * tubes belong to the gizmo's scene, but the labels are child widgets of the view, so placeLabels
 * has to project their anchors to the screen again whenever the camera may have moved. A timer and
 * the mouse handlers both do that.
 */
#include "GirderLineGadget.h"

#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QColor>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

namespace kvon {

namespace {

const Color kFailing(0xD8, 0x4B, 0x44);
const Color kNearLimit(0xF8, 0xA0, 0x0A);
const Color kPassing(0x00, 0x8E, 0x00);
const Color kCodeTwo(0x2F, 0x6F, 0xD8);
const Color kWithoutResults(0x90, 0x90, 0x90);
// The tube's axis runs 0.05 m above the deck top, so with this radius its lower side dips 0.07 m
// below the deck surface.
constexpr float kLineRadiusM = 0.12f;
constexpr int kLineSegments = 8;
constexpr int kFollowCameraMs = 100;

} // namespace

// The controller lives just for this call: what the gizmo needs later must be copied into its own
// members by the setters. Until release hands the gizmo to the tool, the unique_ptr deletes it on
// each early return, along with the labels build has made.
bool GirderLineGadget::addTo(EditTool* tool, KvonDocument* document, QWidget* view, const ClassFeatureID& bridge)
{
    if (!tool || !document)
        return false;
    auto gizmo = std::make_unique<GirderLineGadget>(tool, document->sessionHandler(), bridge, view);
    BridgeGirderLineGadgetController controller(document->sessionHandler());
    if (!controller.initialize(gizmo.get(), bridge))
        return false;
    gizmo->build();
    if (gizmo->getShapes().empty())
        return false;
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

GirderLineGadget::GirderLineGadget(EditTool* tool, int64_t context, const ClassFeatureID& bridge, QWidget* view)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f))
    , m_context(context)
    , m_bridge(bridge)
    , m_view(view)
{
    // Drawn over the scene as the bridge's grips are: a line so little above
    // the deck would lose to the deck's depth at a distance.
}

// The timer goes first because its callback uses this object. Both it and the labels are children
// of the view, which may have been destroyed already; the guarded pointers are then null and the
// deletes do nothing.
GirderLineGadget::~GirderLineGadget()
{
    delete m_follow.data();
    reset();
}

// Back to the state before the controller's first call. A class of -1 makes build draw nothing
// until setGirderClassId is called again.
void GirderLineGadget::reset()
{
    m_girderClass = -1;
    m_colours.clear();
    m_ratios.clear();
    for (auto& entry : m_labels)
        delete entry.label.data();
    m_labels.clear();
    clearShapes();
}

void GirderLineGadget::setLocalTransforms(LocalCSTransforms*)
{
    // The lines are drawn in the edit tool's frame, as its grips are.
}

void GirderLineGadget::setGirderClassId(short classId)
{
    m_girderClass = classId;
}

void GirderLineGadget::setFailingGirders(const std::vector<long long>& girders)
{
    colour(girders, kFailing);
}

void GirderLineGadget::setNearLimitGirders(const std::vector<long long>& girders)
{
    colour(girders, kNearLimit);
}

void GirderLineGadget::setPassingGirders(const std::vector<long long>& girders)
{
    colour(girders, kPassing);
}

void GirderLineGadget::setCodeTwoGirders(const std::vector<long long>& girders)
{
    colour(girders, kCodeTwo);
}

void GirderLineGadget::setGirdersWithoutResults(const std::vector<long long>& girders)
{
    colour(girders, kWithoutResults);
}

// A girder named in several lists takes the colour of the last setter called, as each call
// overwrites the map entry.
void GirderLineGadget::colour(const std::vector<long long>& girders, const Color& colour)
{
    for (long long g : girders)
        m_colours[g] = colour;
}

void GirderLineGadget::setGirderRatios(const std::map<long long, std::pair<int, double>>& ratios)
{
    m_ratios = ratios;
}

Color GirderLineGadget::girderColour(long long girder) const
{
    const auto it = m_colours.find(girder);
    return it == m_colours.end() ? Color(0, 0, 0, 0) : it->second;
}

// Goes through m_colours, so a girder with a ratio but no colour gets neither line nor label.
// Needs the class id and a readable bridge; otherwise it leaves no shapes, which addTo takes as
// nothing to show.
void GirderLineGadget::build()
{
    clearShapes();
    const auto bridge = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(m_context, m_bridge);
    if (!bridge || m_girderClass < 0)
        return;
    for (const auto& [girderId, colour] : m_colours) {
        const auto girder = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(
            m_context, ClassFeatureID(m_girderClass, girderId));
        // A girder that can no longer be read yields an empty line and is skipped like one with a
        // single point, while the others are still drawn.
        const std::vector<Vec3d> line = girder ? girder->points() : std::vector<Vec3d>();
        if (line.size() < 2)
            continue;
        // Each point is lifted onto the deck top above it: the bridge's
        // alignment at that station.
        std::vector<Vec3f> local;
        for (const Vec3d& p : line) {
            double station = 0.0;
            Vec3d onDeck;
            // Plan position stays the girder's own; just the height is replaced. With the deck at
            // 12.00 the point goes to 12.05. Where the bridge gives no station or no alignment
            // point, the girder's own height is lifted instead.
            const double z = bridge->stationAt(p, station) && bridge->alignmentPoint(station, onDeck) ? onDeck.z : p.z;
            local.emplace_back(worldToLocal(Vec3d(p.x, p.y, z + LiftM)));
        }
        auto graph = std::make_shared<SceneGraph>();
        // A tube, seen from any side.
        for (size_t i = 1; i < local.size(); ++i)
            graph->addShape(SimpleShapes::CreateCylinder(local[i - 1], local[i], kLineRadiusM, colour, kLineSegments));
        addShape(graph, 0, "girderline:" + std::to_string(girderId));

        // The line is already added at this point, so a missing view, a missing ratio or one that
        // is not finite costs the girder its label but not its line.
        const auto ratio = m_ratios.find(girderId);
        if (!m_view || ratio == m_ratios.end() || !std::isfinite(ratio->second.second))
            continue;
        auto* label = new QLabel(QString::number(ratio->second.second, 'f', 2), m_view);
        label->setObjectName(QStringLiteral("GirderLineRatio_%1").arg(girderId));
        // Clicks and moves over the label go on to the view beneath it, so the text does not block
        // picking.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(QStringLiteral("color: %1; background: rgba(20, 20, 20, 170); padding: 1px 3px;")
                                 .arg(QColor(colour.r, colour.g, colour.b).name()));
        label->adjustSize();
        // Below the view's other children: a card over the view, with its
        // buttons, stays on top of the labels made after it.
        label->lower();
        // Side by side girders would stack their labels at one midpoint:
        // each stands at its own place along its line.
        const auto group = girder->girderGroup();
        const int count = group ? std::max(1, group->girderCount()) : 1;
        // In a group of four the indexes 0 to 3 give 1/5, 2/5, 3/5 and 4/5 of the way; a girder
        // without a group gives 1/2. The clamp keeps an index outside the group between the two
        // ends. The anchor lies on the straight line from first to last point, so on a curved
        // girder it stands beside the tube.
        const float along = float(std::clamp(girder->indexInGroup(), 0, count - 1) + 1) / float(count + 1);
        m_labels.push_back({label, local.front() + (local.back() - local.front()) * along});
    }
    // One timer serves all labels, and none is started when there is nothing to follow. As a child
    // of the view it ends with the view.
    if (!m_labels.empty() && !m_follow && m_view) {
        m_follow = new QTimer(m_view);
        QObject::connect(m_follow, &QTimer::timeout, m_follow, [this] { placeLabels(); });
        m_follow->start(kFollowCameraMs);
    }
    placeLabels();
}

// Centres each label over its anchor with its lower edge 4 pixels above it: a 40 by 16 label for
// an anchor at (300, 200) is moved to (280, 180). A negative depth hides the label, as does a
// hidden gizmo.
void GirderLineGadget::placeLabels()
{
    for (auto& entry : m_labels) {
        // The view may have deleted the label with its other children; the entry then stays in the
        // list with a null pointer.
        if (!entry.label)
            continue;
        const Vec3d screen = local2Screen(entry.anchor);
        const bool visible = IsShown() && screen.z >= 0.0;
        entry.label->move(int(screen.x) - entry.label->width() / 2, int(screen.y) - entry.label->height() - 4);
        entry.label->setVisible(visible);
    }
}

bool GirderLineGadget::hitTest(const Vec2f&, int, ObjectInfo&)
{
    return false;
}

bool GirderLineGadget::OnMousePosition(const MouseEvent&)
{
    // The camera may have moved under the labels.
    placeLabels();
    return false;
}

bool GirderLineGadget::OnMouseButtonUp(const MouseEvent&)
{
    placeLabels();
    return false;
}

bool GirderLineGadget::OnMouseWheel(const MouseEvent&, int)
{
    placeLabels();
    return false;
}

// The base class goes first because placeLabels asks IsShown to decide whether the labels appear.
void GirderLineGadget::Show()
{
    Gizmo3D::Show();
    placeLabels();
}

// The labels are widgets, not shapes of the gizmo, so they are hidden here at once instead of at
// the timer's next tick.
void GirderLineGadget::Hide()
{
    Gizmo3D::Hide();
    for (auto& entry : m_labels)
        if (entry.label)
            entry.label->hide();
}

} // namespace kvon
