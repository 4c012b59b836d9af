/*
 * Measures one arm from the lines the model gives for its index and shows the results as read-only
 * rows. Each read works everything out afresh, and only the arm's index is kept. The vertical
 * transition radius is taken from a model attribute instead, and its row is added by the first
 * read that finds a number there.
 */
#include "RoundaboutArmViewModel.h"

#include <Oriv_ModelCore/IRoundaboutModel.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon::ViewModels::Intersection {

namespace {

constexpr double kRavmLaneWidth = 3.6;

// Distance in plan; height is ignored.
double ravmPlan(const Vec3d& a, const Vec3d& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

RoundaboutArmViewModel::RoundaboutArmViewModel(int64_t session, const ClassFeatureID& junction, int armIndex)
    : RoundaboutPartViewModel(session, junction), m_arm(armIndex)
{
    addReadOnly(kstr_deflection);
    addReadOnly(kstr_length);
    addReadOnly(kstr_entryLanesAtYieldLine);
    addReadOnly(kstr_exitLanesAtYieldLine);
    start();
}

RoundaboutArmViewModel::~RoundaboutArmViewModel() = default;

void RoundaboutArmViewModel::readRoundabout(ModelCore::IRoundaboutModel& model)
{
    ModelCore::IRoundaboutModel::Arms* arms = model.arms();
    ModelCore::IRoundaboutModel::Roundel* roundel = model.roundel();
    ModelCore::RoundaboutArmGeometries g;
    // a1 runs in along one edge, across the blend point and out along the
    // other; a2 is the centreline from the blend point to the roundel.
    if (!arms || !roundel || !arms->armGeometries(m_arm, g) || !g.a2 || g.a2->point_count() < 2
        || g.a1->point_count() < 3)
        return;
    const Vec3d from = g.a2->GetPoint(0);
    const Vec3d to = g.a2->GetPoint(g.a2->point_count() - 1);
    const double length = ravmPlan(from, to);
    const Vec3d c = roundel->centre();
    // The cross product over the length is the centre's distance from the straight line through
    // both ends. From (0, 0) to (30, 40) with the centre at (10, 0) it is 400 / 50 = 8. A zero
    // length gives 0 instead of a division by zero.
    const double deflection =
        length > 0.0 ? std::abs((to.x - from.x) * (c.y - from.y) - (to.y - from.y) * (c.x - from.x)) / length : 0.0;
    const double halfWidth = ravmPlan(g.a1->GetPoint(1), g.a1->GetPoint(2)) / 2.0;
    // 14.4 m between the edges is a half width of 7.2 m, so 2 lanes; a very narrow arm still
    // counts 1.
    const int64_t lanes = std::max<int64_t>(1, std::llround(halfWidth / kRavmLaneWidth));
    show(kstr_deflection, Dom(deflection));
    show(kstr_length, Dom(length));
    // The roundabout's standard's, in metres; no row until one is chosen.
    bool ok = false;
    const double radius = QString::fromStdWString(model.attribute(kstr_verticalTransitionRadius)).toDouble(&ok);
    // Later reads find the row and only update its value.
    if (ok && !getProperty(kstr_verticalTransitionRadius))
        addReadOnly(kstr_verticalTransitionRadius);
    if (ok)
        show(kstr_verticalTransitionRadius, Dom(radius));
    show(kstr_entryLanesAtYieldLine, Dom(lanes));
    show(kstr_exitLanesAtYieldLine, Dom(lanes));
}

} // namespace kvon::ViewModels::Intersection
