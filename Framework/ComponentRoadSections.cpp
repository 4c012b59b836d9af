/*
 * Turns a road's style, or the components the road keeps itself, into what is drawn and measured:
 * cross sections, stretches between two sections, lanes, side widths, transitions and decoration
 * models. An assembly is found first, built into a cross section by the toolkit, then reduced to
 * coloured outlines or to lane edges; lane zones and tapers reshape the stretches last. Results
 * read from styles are remembered under m_mutex, while a road's own components are loaded again on
 * each call. That mutex is not recursive, so methods that lock it must not be called by code
 * already holding it.
 */
#include "ComponentRoadSections.h"

#include "DecorationPartModels.h"
#include "FeatureStyleColors.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_TransportationModel/RoadWidthTapers.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Framework/Services/RoadWidthStyleUtilities.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/DecorationPlacements.h>
#include <Styles/InstancedModelStyle.h>
#include <Styles/RailwayStyle.h>
#include <Styles/StyleCache.h>
#include <Styles/TransportationStyle.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

// The toolkit gets its definition loader from m_cache, so the cache has to exist before the body
// runs. `colors` may be null; build() then falls back to the plain class colour.
ComponentRoadSections::ComponentRoadSections(const std::wstring& stylesFolder,
                                             std::shared_ptr<const FeatureStyleColors> colors)
    : m_cache(std::make_unique<StyleCache>(stylesFolder)), m_colors(std::move(colors))
{
    // Lookups run under m_mutex already: the loader needs no lock of its own.
    m_toolkit = vrex::api::ComponentModel::makeComponentToolkit(m_cache->createDefinitionLoader());
}

ComponentRoadSections::~ComponentRoadSections() = default;

// A null `sections` gives an empty provider, which the receiver can test for. Otherwise the lambda
// holds a share of the object, which stays alive as long as a copy of the provider does; the other
// providers that take `sections` work the same way.
TileMeshGenerator::RoadSectionProvider
ComponentRoadSections::Provider(std::shared_ptr<const ComponentRoadSections> sections)
{
    if (!sections)
        return nullptr;
    return [sections = std::move(sections)](const std::wstring& styleId, TileMeshGenerator::RoadSection& section) {
        return sections->sectionOf(styleId, section);
    };
}

TileMeshGenerator::RoadStretchProvider
ComponentRoadSections::StretchProvider(std::shared_ptr<const ComponentRoadSections> sections)
{
    if (!sections)
        return nullptr;
    return [sections = std::move(sections)](const Database* db, int64_t row,
                                            std::vector<TileMeshGenerator::RoadStretch>& stretches) {
        return sections->stretchesOf(db, row, stretches);
    };
}

TileMeshGenerator::RoadTransitionProvider
ComponentRoadSections::TransitionProvider(std::shared_ptr<const ComponentRoadSections> sections)
{
    if (!sections)
        return nullptr;
    return [sections = std::move(sections)](const Database* db, const ClassFeatureID& feature,
                                            TileMeshGenerator::RoadTransition& start,
                                            TileMeshGenerator::RoadTransition& end) {
        return sections->transitionsOf(db, feature, start, end);
    };
}

// Facts are worked out once per style id. An empty id, or a style that is not a
// TransportationStyle, reaches FactsOf as null, and that answer is remembered as well. The result
// is returned by value, so the caller can use it after the lock is released.
RoadTransitions::StyleFacts ComponentRoadSections::factsOf(const std::wstring& styleId) const
{
    // Only the style lookups hold the lock: the rows are read outside it.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto known = m_facts.find(styleId);
    if (known == m_facts.end())
        known = m_facts
                    .emplace(styleId, RoadTransitions::FactsOf(dynamic_cast<const TransportationStyle*>(
                                          styleId.empty() ? nullptr : m_cache->getStyle(styleId, StyleType(0), false))))
                    .first;
    return known->second;
}

// Gives -1 when the road's row cannot be read; otherwise the answer is whatever FactsOf reports
// for the row's current style.
double ComponentRoadSections::defaultTransitionLengthOf(const Database& db, const ClassFeatureID& road) const
{
    TransportationBase row(&db, road.classID);
    if (!row.isValid() || !row.queryID(road.featureID))
        return -1.0;
    const std::wstring style = row.getCurrentStyle();
    // The query is closed before factsOf, which needs only the copied style id and may have to
    // wait for m_mutex.
    row.endQuery();
    return factsOf(style).defaultTransitionLength;
}

// Binds no object: each call finds the shared sections for the database it is given through
// ForModel, so one provider can serve databases with different styles folders.
std::function<double(const Database&, const ClassFeatureID&)> ComponentRoadSections::DefaultTransitionLengthProvider()
{
    return [](const Database& db, const ClassFeatureID& road) {
        return ForModel(db)->defaultTransitionLengthOf(db, road);
    };
}

// False leaves `start` and `end` as they were. True means both are overwritten, even when neither
// end adjoins a road: such an end is reset to a default RoadTransition, so nothing from an earlier
// call remains in it.
bool ComponentRoadSections::transitionsOf(const Database* db, const ClassFeatureID& feature,
                                          TileMeshGenerator::RoadTransition& start,
                                          TileMeshGenerator::RoadTransition& end) const
{
    // The callback locks m_mutex inside factsOf, so this method must not hold the mutex itself.
    const RoadTransitions transitions(db, [this](const std::wstring& styleId) { return factsOf(styleId); });
    RoadTransitions::End ends[2];
    if (!transitions.endsOf(feature, ends[0], ends[1]))
        return false;
    TileMeshGenerator::RoadTransition* out[2] = {&start, &end};
    for (int side = 0; side < 2; ++side) {
        *out[side] = TileMeshGenerator::RoadTransition();
        if (!ends[side].adjoining.isValid())
            continue;
        out[side]->adjoiningId = ends[side].adjoining.featureID;
        out[side]->length = ends[side].length;
        out[side]->adjoiningLength = ends[side].adjoiningLength;
    }
    return true;
}

namespace {

using CrsSection = TileMeshGenerator::RoadSection;

// The mean width of a section's lanes; 0 without lanes.
double crsMeanLaneWidth(const RoadLanes& lanes)
{
    return RoadData::MeanLaneWidth(lanes);
}

// The section a stretch blends to at `t` (0 its start, 1 its end).
CrsSection crsBlend(const CrsSection& from, const CrsSection& to, double t)
{
    // Starts from a copy of `from`, so colours, textures and component ids are that section's;
    // only outlines are blended. A part missing in `to`, or with another number of points there,
    // keeps the shape it has in `from`. With x 3.5 at the start and 5.5 at the end, t = 0.25 gives
    // 3.5 * 0.75 + 5.5 * 0.25 = 4.0.
    CrsSection out = from;
    for (size_t p = 0; p < out.parts.size() && p < to.parts.size(); ++p)
        if (out.parts[p].outline.size() == to.parts[p].outline.size())
            for (size_t k = 0; k < out.parts[p].outline.size(); ++k)
                out.parts[p].outline[k] = from.parts[p].outline[k] * (1.0 - t) + to.parts[p].outline[k] * t;
    return out;
}

using CrsLanes = std::vector<std::pair<double, double>>;

// Points at or beyond `from` metres out on a side (`sign` -1 left, 1 right)
// move out by `by` and follow `fall` (the rise a metre outward); those
// between `collapseFrom` and `from` close up on it. `keep` stays as it is.
void crsShiftBeyond(CrsSection& section, double sign, double from, double by, double collapseFrom, double fall,
                    int keep = -1)
{
    // On the left side (`sign` -1) a point at x -7.0 is 7.0 out. With `from` 7.0 and `by` 3.5 it
    // lands at x -10.5, and a fall of -0.02 lowers it by 0.07.
    for (size_t p = 0; p < section.parts.size(); ++p) {
        if (int(p) == keep)
            continue;
        for (Vec2d& point : section.parts[p].outline) {
            const double out = point.x * sign;
            // The tolerance takes in points that rounding left just inside the edge; missing them
            // would pull the lane's edge apart from what lies beyond it.
            if (out >= from - 1e-6) {
                point.x += sign * by;
                point.y += fall * by;
            } else if (out > collapseFrom) {
                // A point sliding inward follows the same slope: from 6.0 in to 5.0 with a fall of
                // -0.02 it rises by 0.02, so a narrowed lane keeps its cross-fall. Callers that
                // widen pass HUGE_VAL as `collapseFrom`, which turns this branch off.
                point.y += fall * (collapseFrom - out);
                point.x = sign * collapseFrom;
            }
        }
    }
}

// The part that draws a lane (its edges); -1 when none does.
int crsLanePart(const CrsSection& section, const std::pair<double, double>& lane)
{
    // A lane's pair runs from inner to outer edge, which is descending on the left side, so it is
    // put in order before comparing. Both extents must match to within a millimetre and the first
    // such part is taken. A part without points matches nothing, because its extents stay
    // infinite.
    const double low = std::min(lane.first, lane.second), high = std::max(lane.first, lane.second);
    for (size_t p = 0; p < section.parts.size(); ++p) {
        double a = INFINITY, b = -INFINITY;
        for (const Vec2d& point : section.parts[p].outline) {
            a = std::min(a, point.x);
            b = std::max(b, point.x);
        }
        if (std::fabs(a - low) < 1e-3 && std::fabs(b - high) < 1e-3)
            return int(p);
    }
    return -1;
}

// The rise of a lane's top a metre outward: the cross-fall a lane added
// beyond it keeps.
double crsLaneFall(const CrsSection& section, int part, const std::pair<double, double>& lane)
{
    // Rise over width between the highest points at the lane's two edges: 0.00 at the inner and
    // -0.07 at the outer edge of a 3.5 m lane give -0.02. A lane without a part, of no width, or
    // with no point on one of its edges counts as level.
    const double width = std::fabs(lane.second - lane.first);
    if (part < 0 || !(width > 0.0))
        return 0.0;
    double inner = -INFINITY, outer = -INFINITY;
    for (const Vec2d& point : section.parts[size_t(part)].outline) {
        // Several points can share an edge, such as the top and the bottom of the lane; the
        // highest one belongs to the top face, whose slope is wanted.
        if (std::fabs(point.x - lane.first) < 1e-6)
            inner = std::max(inner, point.y);
        if (std::fabs(point.x - lane.second) < 1e-6)
            outer = std::max(outer, point.y);
    }
    return std::isfinite(inner) && std::isfinite(outer) ? (outer - inner) / width : 0.0;
}

// A side's outermost lane made wider by `extra`; narrower when negative,
// its lanes taken away from the outside in, each to nothing before the next
// (at most all of them). What lies beyond moves with the edge. `lanes`
// becomes the side's lanes as they are then.
void crsStretchSide(CrsSection& section, CrsLanes& lanes, double sign, double extra)
{
    if (lanes.empty() || extra == 0.0)
        return;
    if (extra > 0.0) {
        const double fall = crsLaneFall(section, crsLanePart(section, lanes.back()), lanes.back());
        // The shift needs the old edge, so the lane's own pair is moved only afterwards. The
        // lane's outer points lie on that edge and move with it while its inner ones stay, which
        // is what widens it.
        crsShiftBeyond(section, sign, std::fabs(lanes.back().second), extra, HUGE_VAL, fall);
        lanes.back().second += sign * extra;
        return;
    }
    // With lanes 0 to 3.5 and 3.5 to 7.0 and `extra` -5.0, the first pass takes 3.5 from the outer
    // lane, closing it at 3.5; the second takes the remaining 1.5 from the inner lane, which then
    // ends at 2.0. Asking for more than the lanes hold stops when `lanes` is empty.
    double left = -extra;
    while (!lanes.empty() && left > 0.0) {
        auto& lane = lanes.back();
        const double fall = crsLaneFall(section, crsLanePart(section, lane), lane);
        const double edge = std::max(std::fabs(lane.first), std::fabs(lane.second));
        const double take = std::min(left, std::fabs(lane.second - lane.first));
        crsShiftBeyond(section, sign, edge, -take, edge - take, fall);
        left -= take;
        lane.second -= sign * take;
        // A lane closed to nothing leaves the list, but its part stays in the section as a flat
        // outline. Both ends of a stretch must keep the same parts in the same order;
        // crsDropVanished removes the flat ones later.
        if (!(std::fabs(lane.second - lane.first) > 1e-9))
            lanes.pop_back();
    }
}

// `extra` metres of lanes beyond a side's outermost lane (part `outer`):
// `count` more of it, each at most `width` wide and keeping its cross-fall;
// what lies beyond moves out with the edge. `lanes` gains them.
void crsAddLanes(CrsSection& section, int outer, CrsLanes& lanes, double sign, double extra, int count, double width)
{
    // Copies, not references: the loop below appends to both section.parts and `lanes`, which may
    // move their storage. `lanes` must not be empty and `outer` must be a valid part index;
    // crsLanesAtEnds checks both before calling.
    const CrsSection::Part source = section.parts[size_t(outer)];
    const std::pair<double, double> lane = lanes.back();
    const double inner = std::fabs(lane.first), edge = std::fabs(lane.second), own = edge - inner;
    const double fall = crsLaneFall(section, outer, lane);
    // The outermost lane itself is kept in place. Its outer points lie exactly at `edge`, so
    // without `keep` they would be dragged along and the lane would widen as well as being
    // repeated.
    crsShiftBeyond(section, sign, edge, extra, HUGE_VAL, fall, outer);
    for (int k = 0; k < count; ++k) {
        // With an edge at 7.0, `extra` 5.0, `width` 3.5 and `count` 2, the first lane runs from
        // 7.0 to 10.5 and the second, clamped to the remaining 1.5, from 10.5 to 12.0. With
        // `extra` 0 the added lanes have no width and lie on the edge, yet the section still gains
        // `count` parts.
        const double from = edge + std::min(k * width, extra);
        const double wide = std::clamp(extra - k * width, 0.0, width);
        CrsSection::Part added = source;
        for (Vec2d& point : added.outline) {
            // `t` is the point's place across the source lane, 0 at its inner edge and 1 at its
            // outer one. The change in y is measured from the old x, so it has to be applied
            // before x is replaced.
            const double t = own > 0.0 ? (std::fabs(point.x) - inner) / own : 0.0;
            const double out = from + t * wide;
            point.y += fall * (out - std::fabs(point.x));
            point.x = sign * out;
        }
        section.parts.push_back(std::move(added));
        lanes.emplace_back(sign * from, sign * (from + wide));
    }
}

// Each end of a stretch with a side's lanes as its lane zones count them
// (from the zones' extra width at `extra`), then widened or narrowed to
// what the tapers make it (`tapered`). A lane is added as one more of the
// outermost lane and taken away from the outside in; a road whose outermost
// lane is not drawn as a part of its own has that lane widened instead.
void crsLanesAtEnds(TileMeshGenerator::RoadStretch& piece, const CrsLanes& lanes, double sign, const double extra[2],
                    const double tapered[2], double laneWidth)
{
    if (lanes.empty())
        return;
    CrsSection* ends[2] = {&piece.atFrom, &piece.atTo};
    // The outermost lane has to be the same part at both ends; otherwise the copies appended to
    // one end would not pair up by index with those at the other.
    const int outer = crsLanePart(piece.atFrom, lanes.back());
    const bool drawn = outer >= 0 && crsLanePart(piece.atTo, lanes.back()) == outer;
    // The count comes from the larger extra, so both ends gain equally many parts: 0.0 at one end
    // and 5.0 at the other with 3.5 m lanes give ceil(1.43) = 2 for both. The small subtraction
    // keeps a ratio just over a whole number through rounding from adding a lane.
    const double most = std::max(extra[0], extra[1]);
    const int count = most > 0.0 && laneWidth > 0.0 ? int(std::ceil(most / laneWidth - 1e-6)) : 0;
    for (int e = 0; e < 2; ++e) {
        CrsLanes now = lanes;
        if (!drawn) {
            // `tapered` is the whole change of width, with the zones' share in it, so this single
            // step does the work of both steps below.
            crsStretchSide(*ends[e], now, sign, tapered[e]);
            continue;
        }
        if (count > 0)
            crsAddLanes(*ends[e], outer, now, sign, std::max(0.0, extra[e]), count, laneWidth);
        else
            crsStretchSide(*ends[e], now, sign, std::min(0.0, extra[e]));
        // Whatever the whole lanes did not cover goes to the lane that is outermost now: 4.0 in
        // all with 3.5 added as a lane leaves 0.5. Where lanes are added for the other end's sake
        // and this end's extra is negative, nothing was taken away above, so this difference still
        // contains that narrowing.
        crsStretchSide(*ends[e], now, sign, tapered[e] - (count > 0 ? std::max(0.0, extra[e]) : std::min(0.0, extra[e])));
    }
}

// A part of no width at both ends of a stretch (a lane taken away) is not drawn.
void crsDropVanished(TileMeshGenerator::RoadStretch& piece)
{
    // An outline without points counts as flat too, since its extents stay infinite and their
    // difference is negative.
    const auto flat = [](const CrsSection::Part& part) {
        double a = INFINITY, b = -INFINITY;
        for (const Vec2d& point : part.outline) {
            a = std::min(a, point.x);
            b = std::max(b, point.x);
        }
        return !(b - a > 1e-9);
    };
    // Ends with different numbers of parts cannot be paired by index, so nothing is removed from
    // them.
    if (piece.atFrom.parts.size() != piece.atTo.parts.size())
        return;
    // Going backwards keeps the indices still to be visited valid after an erase. The same index
    // goes from both ends so that parts stay paired; a lane that is flat at one end only is kept,
    // because it is growing or closing along this stretch.
    for (size_t p = piece.atFrom.parts.size(); p-- > 0;)
        if (flat(piece.atFrom.parts[p]) && flat(piece.atTo.parts[p])) {
            piece.atFrom.parts.erase(piece.atFrom.parts.begin() + long(p));
            piece.atTo.parts.erase(piece.atTo.parts.begin() + long(p));
        }
}

// Where between two stations (from `origin`) a side's extra width passes
// the end of a lane: there one lane has come or gone whole and the next
// starts, so each is added or taken away in turn.
void crsLaneEnds(const RoadLaneWidths& zones, double origin, double from, double to, const RoadLanes& lanes,
                 double laneWidth, std::vector<double>& at)
{
    for (const bool left : {true, false}) {
        const auto& side = left ? lanes.left : lanes.right;
        double a[2], b[2];
        zones.extraAt(origin + from, a[0], a[1]);
        zones.extraAt(origin + to, b[0], b[1]);
        const double e0 = a[left ? 0 : 1], e1 = b[left ? 0 : 1];
        // Without a change between the two stations no lane end is passed, and the division by e1
        // - e0 below would have nothing to divide by.
        if (!(std::fabs(e1 - e0) > 1e-9))
            continue;
        std::vector<double> levels;
        double taken = 0.0;
        // Negative levels mark where existing lanes run out, counted from the outside in: two
        // lanes of 3.5 give -3.5 and -7.0. The positive levels that follow are whole added lanes.
        for (auto lane = side.rbegin(); lane != side.rend(); ++lane) {
            taken += std::fabs(lane->second - lane->first);
            levels.push_back(-taken);
        }
        if (laneWidth > 0.0)
            for (double added = laneWidth; added < std::max(e0, e1) - 1e-9; added += laneWidth)
                levels.push_back(added);
        for (double level : levels) {
            // Extra width going from 0 to 7.0 between 0 and 100 passes the level 3.5 at t = 0.5,
            // so a cut is made at 50. Crossings at the two ends are left out because those
            // stations are cuts already.
            const double t = (level - e0) / (e1 - e0);
            if (t > 1e-6 && t < 1.0 - 1e-6)
                at.push_back(from + (to - from) * t);
        }
    }
}

// Stretches cut where a side's lane-zone width starts or stops changing,
// each end given the lanes the zones count there (stations from `origin`)
// and the width the tapers make it.
void crsWidenByLaneZones(std::vector<TileMeshGenerator::RoadStretch>& stretches, const RoadLaneWidths& zones,
                         double origin, const RoadLanes& lanes, double laneWidth)
{
    std::vector<TileMeshGenerator::RoadStretch> cut;
    const std::vector<double> bends = zones.bends();
    for (auto& stretch : stretches) {
        std::vector<double> at{stretch.from};
        // Bends are stations of the road, while stretches count from `origin`: a bend at 250 on a
        // road starting at 100 falls at 150. Bends on a stretch's own ends are skipped, so they
        // make no piece of zero length.
        for (double bend : bends)
            if (bend - origin > stretch.from + 1e-6 && bend - origin < stretch.to - 1e-6)
                at.push_back(bend - origin);
        at.push_back(stretch.to);
        // `n` is fixed before the loop because crsLaneEnds appends to `at`; the new cuts are not
        // neighbours of anything until the sort below. Pairing at[k] with at[k + 1] here relies on
        // bends() giving its stations in ascending order.
        for (size_t k = 0, n = at.size(); k + 1 < n; ++k)
            crsLaneEnds(zones, origin, at[k], at[k + 1], lanes, laneWidth, at);
        std::sort(at.begin(), at.end());
        const double span = stretch.to - stretch.from;
        for (size_t k = 0; k + 1 < at.size(); ++k) {
            TileMeshGenerator::RoadStretch piece;
            piece.from = at[k];
            piece.to = at[k + 1];
            // Each piece first gets the stretch's own shape at its two ends and only then its
            // lanes, so a section that already changes along the stretch goes on doing so across
            // the cuts.
            piece.atFrom = crsBlend(stretch.atFrom, stretch.atTo, span > 0.0 ? (at[k] - stretch.from) / span : 0.0);
            piece.atTo = crsBlend(stretch.atFrom, stretch.atTo, span > 0.0 ? (at[k + 1] - stretch.from) / span : 1.0);
            double laneLeft[2], laneRight[2], left[2], right[2];
            for (int e = 0; e < 2; ++e) {
                const double station = origin + (e == 0 ? piece.from : piece.to);
                // Both figures are needed: laneExtraAt tells how much is to appear as lanes,
                // extraAt the whole change of width, and crsLanesAtEnds puts the difference into
                // the outermost lane.
                zones.laneExtraAt(station, laneLeft[e], laneRight[e]);
                zones.extraAt(station, left[e], right[e]);
            }
            crsLanesAtEnds(piece, lanes.left, -1.0, laneLeft, left, laneWidth);
            crsLanesAtEnds(piece, lanes.right, 1.0, laneRight, right, laneWidth);
            crsDropVanished(piece);
            cut.push_back(std::move(piece));
        }
    }
    stretches = std::move(cut);
}

// How far a section reaches to each side of its line.
void crsReach(const CrsSection& section, double& left, double& right)
{
    // Starting at 0 keeps a reach from becoming negative: a section lying wholly to the right of
    // its line has a left reach of 0.
    left = right = 0.0;
    for (const auto& part : section.parts)
        for (const Vec2d& p : part.outline) {
            left = std::max(left, -p.x);
            right = std::max(right, p.x);
        }
}

// The reach of drawn stretches (stations from `origin`) at a station, and
// the most over a range: what the tapers blend from.
RoadWidthTapers::DrawnWidths crsDrawnWidths(const std::vector<TileMeshGenerator::RoadStretch>& stretches,
                                            double origin)
{
    RoadWidthTapers::DrawnWidths drawn;
    // `stretches` is held by reference here and in `over`, so the vector must outlive both
    // functions and stay unchanged until their last call.
    drawn.at = [&stretches, origin](double station, double& left, double& right) {
        left = right = 0.0;
        if (stretches.empty())
            return;
        // A station outside the drawn range takes the reach at the nearer end of it.
        const double along = std::clamp(station - origin, stretches.front().from, stretches.back().to);
        for (const auto& stretch : stretches) {
            // The first stretch whose end is not before the station answers. A station in a gap
            // between stretches therefore gets the start of the next one, as `t` is clamped to 0.
            if (along > stretch.to + 1e-9 && &stretch != &stretches.back())
                continue;
            double l0 = 0.0, r0 = 0.0, l1 = 0.0, r1 = 0.0;
            crsReach(stretch.atFrom, l0, r0);
            crsReach(stretch.atTo, l1, r1);
            const double span = stretch.to - stretch.from;
            // A reach of 4.0 at the start and 6.0 at the end of a 100 m stretch gives 4.0 + 2.0 *
            // 0.25 = 4.5 at 25 m.
            const double t = span > 0.0 ? std::clamp((along - stretch.from) / span, 0.0, 1.0) : 0.0;
            left = l0 + (l1 - l0) * t;
            right = r0 + (r1 - r0) * t;
            return;
        }
    };
    drawn.over = [&stretches, origin, at = drawn.at](double start, double end, double& left, double& right) {
        at(start, left, right);
        const auto most = [&](double station) {
            double l = 0.0, r = 0.0;
            at(station, l, r);
            left = std::max(left, l);
            right = std::max(right, r);
        };
        most(end);
        // Reach runs straight within a stretch, so no station inside one can exceed both its ends.
        // That is why only the range's two ends and the stretch ends strictly inside it are
        // sampled.
        for (const auto& stretch : stretches)
            for (double station : {stretch.from + origin, stretch.to + origin})
                if (station > start && station < end)
                    most(station);
    };
    return drawn;
}

} // namespace

bool ComponentRoadSections::stretchesOf(const Database* db, int64_t definitionRow,
                                        std::vector<TileMeshGenerator::RoadStretch>& stretches) const
{
    // The generator gets the road with its tapers. The side-width methods ask for the same
    // stretches without them, since tapers are worked out from road widths and could otherwise
    // lead back here without end.
    return drawnStretchesOf(db, definitionRow, stretches, true);
}

// Returns whether the stretches were changed; on false they are as they came in. `widths` is taken
// by value because the tapers are added to it.
bool ComponentRoadSections::laneAndTaperStretches(const Database& db, int64_t definitionRow,
                                                  std::vector<TileMeshGenerator::RoadStretch>& stretches,
                                                  double origin, const RoadLanes& lanes, RoadLaneWidths widths,
                                                  bool tapered) const
{
    const double laneWidth = crsMeanLaneWidth(lanes);
    if (stretches.empty() || !(laneWidth > 0.0))
        return false;
    // Where it meets another width (a bridge's deck, the road its end runs
    // on into), its lanes taper to it.
    const ClassFeatureID road = DesignRoadModel::RoadRowOfDefinition(db, definitionRow);
    if (tapered && road.isValid())
        RoadWidthTapers::AddToDrawn(db, road, origin + stretches.front().from, origin + stretches.back().to,
                                    crsDrawnWidths(stretches, origin), widths);
    // Tested only after the tapers: a road without lane zones comes in with empty widths and may
    // have gained some from them.
    if (widths.empty())
        return false;
    crsWidenByLaneZones(stretches, widths, origin, lanes, laneWidth);
    return true;
}

// Uses the components the definition keeps, else its style where lane zones or tapers change it.
// False comes with `stretches` empty and leaves the road to its plain style section. `origin`, if
// given, receives the station where the stretches' own 0 lies.
bool ComponentRoadSections::drawnStretchesOf(const Database* db, int64_t definitionRow,
                                             std::vector<TileMeshGenerator::RoadStretch>& stretches, bool tapered,
                                             double* origin) const
{
    stretches.clear();
    ComponentModel::ComponentRoadModel components;
    if (!db)
        return false;
    if (!ComponentModel::ComponentRoadStore::loadKept(db, definitionRow, components))
        return laneZoneStretchesOf(*db, definitionRow, stretches, tapered, origin);
    const double start = components.roadStart();
    if (origin)
        *origin = start;
    RoadLanes lanes;
    // Read before the lock below is taken, because keptLanesOf locks m_mutex itself. If it fails,
    // `lanes` is empty and the mean width 0, so the step for lane zones and tapers is passed over.
    keptLanesOf(db, definitionRow, lanes);
    const double laneWidth = crsMeanLaneWidth(lanes);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto sectionAt = [&](size_t zone, double station, TileMeshGenerator::RoadSection& section) {
            vrex::api::ComponentModel::Assembly assembly;
            std::string error;
            if (components.drawnAssemblyAt(zone, station, assembly) && build(assembly, section, error))
                return true;
            KVON_LOG(Log::Warning, L"Road " << definitionRow << L": the section at station " << station
                                            << L" cannot be built (" << QString::fromStdString(error)
                                            << L"): the road is drawn with its style's");
            return false;
        };
        for (size_t zone = 0; zone < components.zones().size(); ++zone) {
            // A zone without references makes no stretch and leaves a gap; the zones after it keep
            // their own stations.
            if (components.zones()[zone].references.size() == 0)
                continue;
            const std::vector<double> breaks = components.drawnBreaks(zone);
            // Breaks at 100, 150 and 220 on a road starting at 100 make the stretches 0 to 50 and
            // 50 to 120. Comparing b + 1 with the size also copes with an empty list, where size()
            // - 1 would wrap around.
            for (size_t b = 0; b + 1 < breaks.size(); ++b) {
                TileMeshGenerator::RoadStretch stretch;
                stretch.from = breaks[b] - start;
                stretch.to = breaks[b + 1] - start;
                // One section that cannot be built gives up the whole road, so it is not drawn
                // partly from its components and partly from its style.
                if (!sectionAt(zone, breaks[b], stretch.atFrom) || !sectionAt(zone, breaks[b + 1], stretch.atTo)) {
                    stretches.clear();
                    return false;
                }
                stretches.push_back(std::move(stretch));
            }
        }
    }
    // Its lane zones add or take away lanes; outside the lock: the tapers
    // read other roads' widths and the styles through these sections.
    if (laneWidth > 0.0)
        laneAndTaperStretches(*db, definitionRow, stretches, start, lanes,
                              DesignRoadModel::LaneZoneWidths(*db, definitionRow, laneWidth), tapered);
    return !stretches.empty();
}

bool ComponentRoadSections::laneZoneStretchesOf(const Database& db, int64_t definitionRow,
                                                std::vector<TileMeshGenerator::RoadStretch>& stretches, bool tapered,
                                                double* origin) const
{
    // The assembly of the definition, else of its road.
    std::wstring style;
    if (CityFeature definition(&db, ConstrainedDefinition::DbClassID(&db));
        definition.isValid() && definition.queryID(definitionRow)) {
        style = CityFeature::CurrentStyleOf(definition);
        definition.endQuery();
    }
    RoadLanes lanes;
    // lanesOf also answers true for a section that has no lanes. In that case the road's style is
    // not tried, and the mean-width test further down ends the method.
    if (!lanesOf(style, lanes)) {
        const ClassFeatureID road = DesignRoadModel::RoadRowOfDefinition(db, definitionRow);
        CityFeature row(&db, road.classID);
        if (!road.isValid() || !row.isValid() || !row.queryID(road.featureID))
            return false;
        style = CityFeature::CurrentStyleOf(row);
        row.endQuery();
        // As the generator draws a road row: only an instanced body is an assembly.
        if (style.empty() || style.front() != L'{' || !lanesOf(style, lanes))
            return false;
    }
    if (!(crsMeanLaneWidth(lanes) > 0.0))
        return false;
    double start = 0.0, end = 0.0;
    RoadLaneWidths zones = DesignRoadModel::LaneZoneWidths(db, definitionRow, crsMeanLaneWidth(lanes), &start, &end);
    TileMeshGenerator::RoadStretch whole;
    // The stretch spans `start` to `end`, so an empty or reversed range has nothing to draw.
    // sectionOf takes m_mutex itself and must be called without it.
    if (!(end > start) || !sectionOf(style, whole.atFrom))
        return false;
    if (origin)
        *origin = start;
    whole.to = end - start;
    // A style has one section for the whole road, so the single stretch begins with equal sections
    // at both ends; cutting it at the zones is what makes them differ.
    whole.atTo = whole.atFrom;
    stretches = {std::move(whole)};
    // Without zones or tapers it is swept with its style.
    if (!laneAndTaperStretches(db, definitionRow, stretches, start, lanes, std::move(zones), tapered)) {
        stretches.clear();
        return false;
    }
    return true;
}

TileMeshGenerator::RoadModelProvider
ComponentRoadSections::ModelProvider(std::shared_ptr<const ComponentRoadSections> sections)
{
    if (!sections)
        return nullptr;
    return [sections = std::move(sections)](const Database* db, int64_t row, const std::vector<Vec3d>& line,
                                            std::vector<TileMeshGenerator::RoadModel>& models) {
        return sections->modelsOf(db, row, line, models);
    };
}

// A component road's decoration as the styles keep one: its model style
// repeated along its track at its spacing, in its own transform scaled by
// its size.
static TransportationStyle::Decoration crsStyleDecoration(const ComponentModel::RoadDecoration& decoration)
{
    TransportationStyle::Decoration styled;
    styled.instancedModel = QString::fromStdString(decoration.style).toStdWString();
    styled.offset = Vec<2, double>(decoration.offset, 0.0);
    styled.spacing = decoration.spacing;
    styled.spacingOffset = decoration.spacingOffset;
    const auto& t = decoration.translation;
    const auto& r = decoration.rotation;
    const auto& k = decoration.scaling;
    styled.transform.translation = Vec<3, double>(t[0], t[1], t[2]);
    styled.transform.rotation = Vec<3, double>(r[0], r[1], r[2]);
    // Size multiplies each axis: a scaling of 1, 1, 2 with size 1.5 becomes 1.5, 1.5, 3.
    styled.transform.scaling = Vec<3, double>(k[0] * decoration.size, k[1] * decoration.size, k[2] * decoration.size);
    styled.tilting = decoration.tilting;
    return styled;
}

// False comes with `models` empty, both when the road keeps no components or decorations and when
// none of its decorations could be placed.
bool ComponentRoadSections::modelsOf(const Database* db, int64_t definitionRow, const std::vector<Vec3d>& line,
                                     std::vector<TileMeshGenerator::RoadModel>& models) const
{
    models.clear();
    ComponentModel::ComponentRoadModel components;
    if (!ComponentModel::ComponentRoadStore::loadKept(db, definitionRow, components)
        || components.decorations().empty())
        return false;
    // Decorations are kept in stations of the road, while places along `line` count from its
    // start: 130 to 180 on a road starting at 100 is placed from 30 to 80.
    const double origin = components.roadStart();
    // Held through the whole loop, since both lookups inside it use the shared cache and toolkit.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ComponentModel::RoadDecoration& decoration : components.decorations()) {
        const TransportationStyle::Decoration styled = crsStyleDecoration(decoration);
        // Its model is found, read and kept by the placed model styles, a
        // part's by the decoration parts; a style that is neither is named here.
        ComponentModel::DecorationInfo part;
        // The cast rejects styles of other kinds, and only then is the lookup of a decoration part
        // tried. A decoration that is neither is skipped while the rest are still placed.
        if (!dynamic_cast<const InstancedModelStyle*>(
                m_cache->getStyle(styled.instancedModel, InstancedModelStyle::GetType(), false))
            && !(m_toolkit.loader() && DecorationPartModels::Load(*m_toolkit.loader(), styled.instancedModel, part))) {
            KVON_LOG(Log::Warning, L"Road " << definitionRow << L": decoration " << decoration.id << L" is not drawn: \""
                                            << styled.instancedModel
                                            << L"\" is neither a 3-D model style nor a decoration part");
            continue;
        }
        for (const DecorationPlacement& placed :
             placeDecoration(styled, line, decoration.start - origin, decoration.end - origin))
            models.push_back({styled.instancedModel, placed.transform, decoration.id});
    }
    return !models.empty();
}

// Runs under m_mutex, which its callers hold. On failure `error` is set and `section` stays as it
// was; on success its earlier parts are replaced.
bool ComponentRoadSections::build(const vrex::api::ComponentModel::Assembly& assembly,
                                  TileMeshGenerator::RoadSection& section, std::string& error) const
{
    vrex::api::ComponentModel::AssemblyCrossSection built;
    if (!m_toolkit.computeCrossSection(assembly, 0.0, built)) {
        error = built.error;
        return false;
    }
    section.parts.clear();
    for (const auto& part : built.parts) {
        TileMeshGenerator::RoadSection::Part drawn;
        drawn.color = m_colors ? m_colors->colorOf(ClassType_ConstrainedDefinition, part.material)
                               : TileMeshGenerator::ClassColor(ClassType_ConstrainedDefinition);
        // A part without a named material keeps the default texture and is told apart by colour
        // alone.
        if (m_colors && !part.material.empty())
            m_colors->materialTexture(part.material, drawn.texture);
        for (const auto& point : part.outline)
            drawn.outline.emplace_back(point.first, point.second);
        drawn.component = part.id;
        section.parts.push_back(std::move(drawn));
    }
    return true;
}

double ComponentRoadSections::railwayWidthOf(const std::wstring& styleId, int tracks) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero and negative track counts share one key, so an unknown count is worked out once per
    // style.
    const auto key = std::make_pair(styleId, tracks > 0 ? tracks : 0);
    auto known = m_railwayWidths.find(key);
    if (known == m_railwayWidths.end()) {
        // A railway without a style is built with the default one.
        const auto* railway =
            dynamic_cast<const RailwayStyle*>(m_cache->getStyle(styleId, RailwayStyle::GetType(), styleId.empty()));
        // A style that is not a railway style is remembered with width 0.0, which sideWidthsOf
        // treats as no answer.
        known = m_railwayWidths
                    .emplace(key, railway ? RoadWidthStyleUtilities::getWidthForRailway(*railway, key.second) : 0.0)
                    .first;
    }
    return known->second;
}

TileMeshGenerator::RailwayWidthProvider
ComponentRoadSections::RailwayWidthProvider(std::shared_ptr<const ComponentRoadSections> sections)
{
    if (!sections)
        return nullptr;
    return [sections = std::move(sections)](const std::wstring& styleId, int tracks) {
        return sections->railwayWidthOf(styleId, tracks);
    };
}

namespace {

// The definition row the queried road row names as its parent; -1 for none.
int64_t crsDefinitionRowOf(const Database& db, const CityFeature& row)
{
    // Needs `row` with its query still open, so callers run this before endQuery(). A table
    // without the parent column, a null parent and an empty one all give -1.
    if (row.getTableDef()->IndexOf(CityObject::_ParentGuid()) < 0 || row.isNull(CityObject::_ParentGuid()))
        return -1;
    const std::wstring parent = row.get(CityObject::_ParentGuid()).AsString();
    ConstrainedDefinition definitions(&db);
    if (parent.empty() || !definitions.isValid())
        return -1;
    // The parent is stored as a GUID, so its row id has to be looked up; if several rows match,
    // the first is taken.
    const std::vector<int64_t> ids = definitions.queryIDs(DatabaseTable::CreateFilterByGuid(parent));
    return ids.empty() ? -1 : ids.front();
}

} // namespace

// Both widths are positive distances from the line. False leaves `left` and `right` untouched.
bool ComponentRoadSections::sideWidthsOf(const Database& db, const ClassFeatureID& road, double& left,
                                         double& right) const
{
    CityFeature row(&db, road.classID);
    if (!row.isValid() || !row.queryID(road.featureID))
        return false;
    const std::wstring style = CityFeature::CurrentStyleOf(row);
    if (db.GetClassType(road.classID) == ClassType_Railway) {
        // As the tile mesh generator draws it: centred, as wide as its tracks.
        const std::optional<int> tracks =
            row.getTableDef()->IndexOf(TransportationBase::_Tracks()) >= 0 && !row.isNull(TransportationBase::_Tracks())
                ? std::optional<int>(int(row.get(TransportationBase::_Tracks()).AsInt64()))
                : std::nullopt;
        row.endQuery();
        const double width = railwayWidthOf(style, tracks.value_or(0));
        // The negated comparison turns away NaN as well as 0. A width of 9.0 gives 4.5 on each
        // side.
        if (!(width > 0.0) || !std::isfinite(width))
            return false;
        left = right = width / 2.0;
        return true;
    }
    // Found while the row's query is open; the query is closed before the stretches are made,
    // which runs queries of its own.
    const int64_t definitionRow = crsDefinitionRowOf(db, row);
    row.endQuery();
    // The infinities stand for "no point seen yet": if no section brings an outline, the test at
    // the end fails and the method answers false.
    double low = INFINITY, high = -INFINITY;
    const auto reach = [&low, &high](const TileMeshGenerator::RoadSection& section) {
        for (const auto& part : section.parts)
            for (const Vec2d& p : part.outline) {
                low = std::min(low, p.x);
                high = std::max(high, p.x);
            }
    };
    // A road that keeps components of its own is drawn by them (its widest
    // section); else, as the tile mesh generator draws it, only an
    // instanced body is an assembly.
    std::vector<TileMeshGenerator::RoadStretch> stretches;
    if (definitionRow >= 0 && drawnStretchesOf(&db, definitionRow, stretches, false) && !stretches.empty()) {
        for (const auto& stretch : stretches) {
            reach(stretch.atFrom);
            reach(stretch.atTo);
        }
    } else {
        TileMeshGenerator::RoadSection section;
        if (style.empty() || style.front() != L'{' || !sectionOf(style, section))
            return false;
        reach(section);
    }
    // x runs to the right of the line.
    if (!(low < 0.0) || !(high > 0.0))
        return false;
    left = -low;
    right = high;
    return true;
}

// Answers only for roads drawn in stretches, by their own components or by lane zones. A road
// swept with its plain style gives false here, although sideWidthsOf may still have widths for it.
bool ComponentRoadSections::sideWidthsOver(const Database& db, const ClassFeatureID& road, double start, double end,
                                           double& left, double& right) const
{
    CityFeature row(&db, road.classID);
    if (db.GetClassType(road.classID) != ClassType_Road || !row.isValid() || !row.queryID(road.featureID))
        return false;
    const int64_t definitionRow = crsDefinitionRowOf(db, row);
    row.endQuery();
    std::vector<TileMeshGenerator::RoadStretch> stretches;
    double origin = 0.0;
    if (definitionRow < 0 || !drawnStretchesOf(&db, definitionRow, stretches, false, &origin) || stretches.empty())
        return false;
    // The range may be given either way round, but over() looks for stretch ends above `start` and
    // below `end`.
    if (start > end)
        std::swap(start, end);
    crsDrawnWidths(stretches, origin).over(start, end, left, right);
    return left > 0.0 || right > 0.0;
}

RoadSideGradings::SideWidthOverProvider ComponentRoadSections::SideWidthOverProvider()
{
    return [](const Database& db, const ClassFeatureID& road, double start, double end, double& left,
              double& right) { return ForModel(db)->sideWidthsOver(db, road, start, end, left, right); };
}

std::function<bool(const Database&, const ClassFeatureID&, double&, double&)> ComponentRoadSections::SideWidthProvider()
{
    return [](const Database& db, const ClassFeatureID& road, double& left, double& right) {
        return ForModel(db)->sideWidthsOf(db, road, left, right);
    };
}

// One object serves all databases with the same styles folder and stays until the process ends, as
// nothing is removed from the map. The map has a mutex of its own, separate from the m_mutex of
// each object.
std::shared_ptr<const ComponentRoadSections> ComponentRoadSections::ForModel(const Database& db)
{
    static std::mutex mutex;
    static std::map<std::wstring, std::shared_ptr<const ComponentRoadSections>> byFolder;
    // Found before locking, so the mutex covers only the map and the first construction for a
    // folder.
    const std::wstring folder = FeatureStyleColors::ModelStylesFolder(&db);
    std::lock_guard<std::mutex> lock(mutex);
    // operator[] makes a null entry that is filled at once. Should the construction throw, the
    // entry stays null and the next call tries again.
    auto& known = byFolder[folder];
    if (!known)
        known = std::make_shared<ComponentRoadSections>(folder, std::make_shared<FeatureStyleColors>(folder));
    return known;
}

// Each style is resolved once. A failure is remembered as an empty optional, so resolve() logs its
// warning once per style and not once per road.
bool ComponentRoadSections::sectionOf(const std::wstring& styleId, TileMeshGenerator::RoadSection& section) const
{
    if (styleId.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sections.find(styleId);
    if (it == m_sections.end())
        it = m_sections.emplace(styleId, resolve(styleId)).first;
    if (!it->second)
        return false;
    section = *it->second;
    return true;
}

std::optional<TileMeshGenerator::RoadSection> ComponentRoadSections::resolve(const std::wstring& styleId) const
{
    // Has to live until build() is done: for an instanced style the assembly pointer points into
    // this object.
    std::unique_ptr<ComponentModel::AssemblyStyle> instanced;
    const vrex::api::ComponentModel::Assembly* assembly = assemblyOf(styleId, instanced);
    if (!assembly)
        return std::nullopt;

    TileMeshGenerator::RoadSection section;
    std::string error;
    if (!build(*assembly, section, error)) {
        KVON_LOG(Log::Warning, L"The cross section of style \"" << styleId << L"\" cannot be built ("
                                                               << QString::fromStdString(error)
                                                               << L"): its roads are drawn as ribbons");
        return std::nullopt;
    }
    return section;
}

// An instanced style is made from the id alone and handed over through `instanced`, which owns the
// returned assembly. Any other id goes through the cache and the toolkit's loader and leaves
// `instanced` empty. Null means no assembly was found. Callers hold m_mutex.
const vrex::api::ComponentModel::Assembly*
ComponentRoadSections::assemblyOf(const std::wstring& styleId,
                                  std::unique_ptr<ComponentModel::AssemblyStyle>& instanced) const
{
    using ComponentModel::AssemblyStyle;
    if (StyleCache::IsInstancedStyle(styleId)) {
        instanced = AssemblyStyle::AssemblyStyleFromInstancedStyle(styleId);
        return instanced ? &instanced->assembly() : nullptr;
    }
    const Style* style = m_cache->getStyle(styleId, StyleType(0), false);
    return style ? m_toolkit.loader()->loadAssembly(style) : nullptr;
}

bool ComponentRoadSections::lanesOf(const std::wstring& styleId, RoadLanes& lanes) const
{
    // True says only that the section could be built: `lanes` may still be empty, which is why
    // laneZoneStretchesOf tests the mean lane width as well.
    lanes = RoadLanes();
    if (styleId.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Road data is made several times per analysis: each style is laid out once, as its section is.
    const auto known = m_lanes.find(styleId);
    if (known != m_lanes.end()) {
        if (known->second)
            lanes = *known->second;
        return known->second.has_value();
    }
    // The empty entry is made before building, so a style that fails is remembered as such and not
    // built again. It is filled through the reference only on success.
    std::optional<RoadLanes>& remembered = m_lanes[styleId];
    vrex::api::ComponentModel::AssemblyCrossSection built;
    if (!builtStyleSection(styleId, built))
        return false;
    lanesOfSection(built, lanes);
    remembered = lanes;
    return true;
}

void ComponentRoadSections::lanesOfSection(const vrex::api::ComponentModel::AssemblyCrossSection& built,
                                           RoadLanes& lanes)
{
    lanes = RoadLanes();
    for (const auto& part : built.parts) {
        // A lane is a part with "Lane" in its definition id, case included. One from -7.0 to -3.5
        // has a negative sum, goes left and is stored inner edge first as (-3.5, -7.0); one
        // centred on the line goes right.
        if (part.definitionId.find(L"Lane") == std::wstring::npos)
            continue;
        // x runs to the right of the alignment; a lane's inner edge is the nearer one.
        if (part.min[0] + part.max[0] < 0.0)
            lanes.left.emplace_back(part.max[0], part.min[0]);
        else
            lanes.right.emplace_back(part.min[0], part.max[0]);
    }
    // Nearest lanes come first, so back() is the outermost one; crsStretchSide, crsAddLanes and
    // crsLaneEnds depend on this order.
    const auto outward = [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
        return std::fabs(a.first) < std::fabs(b.first);
    };
    std::sort(lanes.left.begin(), lanes.left.end(), outward);
    std::sort(lanes.right.begin(), lanes.right.end(), outward);
}

bool ComponentRoadSections::keptLanesOf(const Database* db, int64_t definitionRow, RoadLanes& lanes) const
{
    lanes = RoadLanes();
    vrex::api::ComponentModel::AssemblyCrossSection built;
    if (!builtKeptSection(db, definitionRow, built))
        return false;
    lanesOfSection(built, lanes);
    return true;
}

bool ComponentRoadSections::builtStyleSection(const std::wstring& styleId,
                                              vrex::api::ComponentModel::AssemblyCrossSection& built) const
{
    // Under m_mutex (lanesOf holds it).
    std::unique_ptr<ComponentModel::AssemblyStyle> instanced;
    const vrex::api::ComponentModel::Assembly* assembly = assemblyOf(styleId, instanced);
    return assembly && m_toolkit.computeCrossSection(*assembly, 0.0, built);
}

// Takes m_mutex itself, so it must be called without it, unlike builtStyleSection.
bool ComponentRoadSections::builtKeptSection(const Database* db, int64_t definitionRow,
                                             vrex::api::ComponentModel::AssemblyCrossSection& built) const
{
    ComponentModel::ComponentRoadModel components;
    if (!ComponentModel::ComponentRoadStore::loadKept(db, definitionRow, components))
        return false;
    // Not remembered: a road's own components change with every edit. The
    // first zone's section at its start, as its style's is read at 0.
    for (size_t zone = 0; zone < components.zones().size(); ++zone) {
        // The first zone with references decides: if its section cannot be built, later zones are
        // not tried.
        if (components.zones()[zone].references.size() == 0)
            continue;
        const std::vector<double> breaks = components.drawnBreaks(zone);
        vrex::api::ComponentModel::Assembly assembly;
        std::lock_guard<std::mutex> lock(m_mutex);
        return !breaks.empty() && components.drawnAssemblyAt(zone, breaks.front(), assembly)
               && m_toolkit.computeCrossSection(assembly, 0.0, built);
    }
    return false;
}

bool ComponentRoadSections::SuperelevationInputsOfSection(const vrex::api::ComponentModel::AssemblyCrossSection& built,
                                                          SuperelevationDesign::Inputs& inputs)
{
    RoadLanes lanes;
    lanesOfSection(built, lanes);
    const double width = crsMeanLaneWidth(lanes);
    if (!(width > 0.0))
        return false;
    // The crown: the lanes' top faces, their slopes weighted by their widths.
    std::vector<vrex::api::ComponentModel::Segment> left, right;
    // Rises and runs are summed apart, so wider faces weigh more: 3.5 m falling 0.07 and 3.0 m
    // falling 0.09 give 0.16 / 6.5, about 0.0246.
    double sloped = 0.0, across = 0.0;
    if (built.getFacesAboveGround(left, right))
        for (const auto* side : {&left, &right})
            for (const auto& face : *side) {
                // A face may name no part, so its index is checked before it is used. Shoulders,
                // kerbs and other parts that are not lanes do not count towards the crown.
                if (face.componentIndex < 0 || size_t(face.componentIndex) >= built.parts.size()
                    || built.parts[size_t(face.componentIndex)].definitionId.find(L"Lane") == std::wstring::npos)
                    continue;
                const double run = std::fabs(face.end.first - face.start.first);
                // An upright face has no run and would add rise without any width to spread it
                // over.
                if (!(run > 1e-9))
                    continue;
                sloped += std::fabs(face.end.second - face.start.second);
                across += run;
            }
    inputs.laneWidth = width;
    // The side with more lanes counts: 2 on the left and 3 on the right give 3.
    inputs.lanesPerSide = int(std::max(lanes.left.size(), lanes.right.size()));
    // Without a usable face, the slope already in `inputs` stands.
    if (across > 0.0)
        inputs.nominalSlope = sloped / across;
    return true;
}

bool ComponentRoadSections::superelevationInputsOf(const Database& db, const ClassFeatureID& road,
                                                   SuperelevationDesign::Inputs& inputs) const
{
    CityFeature row(&db, road.classID);
    if (!row.isValid() || !row.queryID(road.featureID))
        return false;
    const std::wstring style = CityFeature::CurrentStyleOf(row);
    const int64_t definitionRow = crsDefinitionRowOf(db, row);
    row.endQuery();
    // The road's own components, else its assembly style's.
    vrex::api::ComponentModel::AssemblyCrossSection built;
    if (definitionRow < 0 || !builtKeptSection(&db, definitionRow, built)) {
        // A failed attempt may have left something in `built`, so the style's section starts from
        // an empty one. builtKeptSection has released m_mutex by now, and builtStyleSection needs
        // it held.
        built = vrex::api::ComponentModel::AssemblyCrossSection();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (style.empty() || !builtStyleSection(style, built))
            return false;
    }
    if (!built.valid() || !SuperelevationInputsOfSection(built, inputs))
        return false;
    // A curve in a lane zone turns the lanes the zone counts there.
    if (definitionRow >= 0) {
        RoadLanes lanes;
        lanesOfSection(built, lanes);
        const double laneWidth = inputs.laneWidth;
        auto zones = std::make_shared<const RoadLaneWidths>(DesignRoadModel::LaneZoneWidths(db, definitionRow, laneWidth));
        // The function is called after this method has returned, so it owns a copy of the base
        // lanes and a share of the zones. It answers false where the zones leave no lane, and it
        // is not set at all for a road without lane zones.
        if (!zones->empty())
            inputs.lanesOver = [lanes, zones, laneWidth](double from, double to, double& width, int& perSide) {
                double left = 0.0, right = 0.0;
                zones->extraOver(from, to, left, right);
                const RoadLanes there = RoadData::Widened(lanes, left, right, laneWidth);
                width = RoadData::MeanLaneWidth(there);
                perSide = int(std::max(there.left.size(), there.right.size()));
                return width > 0.0 && perSide > 0;
            };
    }
    return true;
}

DesignRoadModel::SuperelevationSectionProvider ComponentRoadSections::SuperelevationSectionProvider()
{
    return [](const Database& db, const ClassFeatureID& road, SuperelevationDesign::Inputs& inputs) {
        return ForModel(db)->superelevationInputsOf(db, road, inputs);
    };
}

RoadDataFactory::LaneZoneProvider ComponentRoadSections::LaneZoneProvider()
{
    return [](const Database& db, const ClassFeatureID& definition, double laneWidth,
              RoadData::LaneZoneExtra& extra) {
        if (!definition.isValid() || !(laneWidth > 0.0))
            return false;
        auto zones =
            std::make_shared<const RoadLaneWidths>(DesignRoadModel::LaneZoneWidths(db, definition.featureID, laneWidth));
        // Without lane zones `extra` is left as it was and the answer is false.
        if (zones->empty())
            return false;
        // The zones are read once above, and the returned function keeps them alive for as long as
        // it exists.
        extra = [zones](double station, double& left, double& right) { zones->laneExtraAt(station, left, right); };
        return true;
    };
}

RoadDataFactory::LaneProvider ComponentRoadSections::LaneProvider()
{
    return [](const Database* db, const ClassFeatureID& definition,
              const std::shared_ptr<const ModelCore::IRoadModel>& road, RoadLanes& lanes) {
        if (!db)
            return false;
        const auto sections = ForModel(*db);
        // A width typed on the road's own lane stands over its style's.
        if (definition.isValid() && sections->keptLanesOf(db, definition.featureID, lanes))
            return true;
        // The fallback is the style the road model names; without a road or a style provider the
        // answer is false.
        const auto style = road ? road->getStyleProvider() : nullptr;
        return style && sections->lanesOf(style->getStyleName(), lanes);
    };
}

} // namespace kvon
