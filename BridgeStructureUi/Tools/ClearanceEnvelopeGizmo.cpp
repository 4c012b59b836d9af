/*
 * Draws each usable clearance envelope as a closed box of triangles. addTo lets a short-lived
 * controller fill a new gizmo through the view interface and passes it to the edit tool only if at
 * least one shape came out. The elevation provider has to be set before the envelopes, since
 * setEnvelopes asks it for the ground at once and skips every envelope without it.
 */
#include "ClearanceEnvelopeGizmo.h"

#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <cmath>

namespace kvon {

namespace {

const Color kEnvelopeColour(255, 160, 0, 90);
// Ground samples along an envelope for its bottom.
constexpr unsigned kGroundSamples = 10;

} // namespace

bool ClearanceEnvelopeGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& bridge)
{
    if (!tool || !document)
        return false;
    auto gizmo = std::make_unique<ClearanceEnvelopeGizmo>(tool);
    BridgeClearanceController controller(document->sessionHandler());
    // Until release the unique pointer owns the gizmo, so both failures here delete it and the
    // tool never sees it.
    if (!controller.initialize(gizmo.get(), bridge) || gizmo->getShapes().empty())
        return false;
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

ClearanceEnvelopeGizmo::ClearanceEnvelopeGizmo(EditTool* tool)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f))
{
    // Features in front of the envelope hide it.
    setDrawnInSceneDepth(true);
}

void ClearanceEnvelopeGizmo::setStructureName(const std::wstring&) {}

void ClearanceEnvelopeGizmo::setStructureLength(double) {}

void ClearanceEnvelopeGizmo::setElevationProvider(std::shared_ptr<IBridgeClearanceElevationProvider> provider)
{
    m_elevation = std::move(provider);
}

void ClearanceEnvelopeGizmo::setEnvelopes(const std::vector<BridgeClearanceViewEnvelope>& envelopes)
{
    // A new list replaces the old boxes instead of adding to them.
    clearShapes();
    for (const auto& envelope : envelopes) {
        // The corners below are taken from indexes 2 to 5, so another point count is skipped.
        if (envelope.points.size() != 6)
            continue;
        // A missing provider yields NaN, so the single finite test below covers both that and an
        // unusable ground value.
        const double ground = m_elevation ? m_elevation->getMidElevation(envelope.startStation, envelope.endStation,
                                                                         kGroundSamples)
                                          : std::nan("");
        if (!std::isfinite(ground)) {
            KVON_LOG(Log::Info, L"Clearance envelope " << envelope.index << L" not drawn: no ground under it");
            continue;
        }
        // With ground at 12.0, a base elevation of 0.5 and a height of 5.0, the box runs from 12.5
        // to 17.5.
        const double bottom = ground + envelope.baseElevation;
        const double top = bottom + envelope.height;
        // Start left, start right, end right, end left; bottom then top.
        const Vec3d plan[4] = {envelope.points[2], envelope.points[3], envelope.points[5], envelope.points[4]};
        Vec3f c[8];
        for (int i = 0; i < 4; ++i) {
            // Corner i of the bottom lies under corner i + 4 of the top. Points are made local
            // while still double, because narrowing large world coordinates to float first would
            // lose precision.
            c[i] = Vec3f(worldToLocal(Vec3d(plan[i].x, plan[i].y, bottom)));
            c[i + 4] = Vec3f(worldToLocal(Vec3d(plan[i].x, plan[i].y, top)));
        }
        std::vector<Vec3f> t;
        // Splits a four-sided face into two triangles: quad(0, 3, 2, 1) gives 0 3 2 and 0 2 1.
        auto quad = [&t, &c](int a, int b, int d, int e) {
            t.insert(t.end(), {c[a], c[b], c[d], c[a], c[d], c[e]});
        };
        // The bottom runs the opposite way round from the top, so the two faces wind away from
        // each other.
        quad(0, 3, 2, 1);
        quad(4, 5, 6, 7);
        // The modulo closes the ring: for i = 3 the side is quad(3, 0, 4, 7). Six faces make 36
        // vertices in all.
        for (int i = 0; i < 4; ++i)
            quad(i, (i + 1) % 4, (i + 1) % 4 + 4, i + 4);
        auto graph = std::make_shared<SceneGraph>();
        graph->addShape(SimpleShapes::CreateTriangles(t, kEnvelopeColour, 0));
        addShape(graph, 0, "clearance");
    }
}

} // namespace kvon
