/*
 * Reads and edits the vertical profile held by a constraint manager, which may be shared, so edits
 * show to its other holders at once. Edits that rebuild the profile work on a copy of the PVIs,
 * construct a new kernel profile and assign it only if it is not empty, so a refused edit leaves
 * the old one standing. Other edits pass straight to the kernel, with its status reduced to a
 * bool. A first lone PVI waits in m_waiting until a second makes a profile possible. Whole
 * profiles can also be built from sampled ground or stretched and cut to follow the alignment.
 */
#include "ProfileGeomManip.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>

namespace kvon {

ProfileGeomManip::ProfileGeomManip(std::shared_ptr<ConstraintManager> constraints)
    : m_constraints(std::move(constraints))
{
    // The other methods dereference the manager without a test, so a null one is replaced by a
    // fresh manager here.
    if (!m_constraints)
        m_constraints = std::make_shared<ConstraintManager>();
}

const DesignGeom::VProfile& ProfileGeomManip::profile() const
{
    return m_constraints->vertical();
}

DesignGeom::VProfile& ProfileGeomManip::profile()
{
    return m_constraints->vertical();
}

bool ProfileGeomManip::hasProfile() const
{
    return !profile().isEmpty();
}

bool ProfileGeomManip::getElevationAtStationEx(double station, double& elevation) const
{
    return !profile().isEmpty() && profile().elevationAt(station, elevation);
}

bool ProfileGeomManip::getGeomDataAtStation(double station, ModelCore::ProfileGeomData& data) const
{
    if (profile().isEmpty())
        return false;
    const DesignGeom::ProfileGeomData d = profile().getGeomDataAtStation(station);
    if (d.kind == DesignGeom::VElementKind::None)
        return false;
    data.elementNumber = static_cast<std::uint32_t>(d.elementNumber);
    data.kind = static_cast<int>(d.kind);
    data.pvi = d.pvi;
    return true;
}

bool ProfileGeomManip::getGeomDataAtPVI(const CONTROL_POINT_ID& id, ModelCore::ProfileGeomData& data) const
{
    // The key is used directly as the PVI's index, so the data returned is that of the element
    // found at the PVI's station.
    if (id.key >= profile().getPVICount())
        return false;
    return getGeomDataAtStation(profile().pvi(id.key).station, data);
}

bool ProfileGeomManip::getElevationRange(double& minimum, double& maximum) const
{
    if (profile().isEmpty())
        return false;
    // Curves lie between their tangents, so the PVIs and the curves' ends
    // and high or low points bound the profile.
    double lo = std::numeric_limits<double>::infinity();
    // Starting from an inverted infinite range lets the first elevation set both bounds.
    double hi = -lo;
    for (std::size_t i = 0; i < profile().getPVICount(); ++i) {
        DesignGeom::VerticalCurveProperties p;
        const bool curve = profile().pvi(i).curveLength > 0.0 && profile().getPVIProperties(i, p);
        std::vector<double> zs;
        // With a curve the road does not pass through the PVI itself, so its elevation must not
        // count: a crest PVI at 12 whose curve ends lie at 10 and whose high point is 11 gives a
        // maximum of 11.
        if (curve) {
            zs = {p.pvcElevation, p.pvtElevation};
            if (p.hasHighLowPoint)
                zs.push_back(p.highLowElevation);
        } else {
            zs = {profile().pvi(i).elevation};
        }
        for (double z : zs) {
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    }
    minimum = lo;
    maximum = hi;
    return true;
}

bool ProfileGeomManip::getGradeRange(double& minimum, double& maximum) const
{
    if (profile().isEmpty())
        return false;
    minimum = std::numeric_limits<double>::infinity();
    maximum = -minimum;
    // The last PVI has no grade leaving it, so the loop stops one short.
    for (std::size_t i = 0; i + 1 < profile().getPVICount(); ++i) {
        const double g = profile().gradeOut(i);
        minimum = std::min(minimum, g);
        maximum = std::max(maximum, g);
    }
    return true;
}

void ProfileGeomManip::getVerticalControlIds(std::vector<std::pair<CONTROL_POINT_ID, int>>& ids) const
{
    ids.clear();
    for (const auto& [id, grip] : profile().getVerticalControlIds())
        ids.emplace_back(ConstraintManager::fromKernel(id), static_cast<int>(grip));
}

bool ProfileGeomManip::getVerticalControlPoint(const CONTROL_POINT_ID& id, Vec2d& point) const
{
    return profile().getVerticalControlPoint(ConstraintManager::toKernel(id), point.x, point.y);
}

// Unlike getPVIProperties, this refuses a PVI that has no curve.
bool ProfileGeomManip::getVerticalCurveProperties(unsigned index, ModelCore::VerticalCurveProperties& properties) const
{
    if (index >= profile().getPVICount() || !(profile().pvi(index).curveLength > 0.0))
        return false;
    return getPVIProperties(static_cast<int>(index), properties, true);
}

unsigned ProfileGeomManip::getPVICount() const
{
    return static_cast<unsigned>(profile().getPVICount());
}

// The unnamed flag has no effect. The index is signed, so negatives are refused before the cast
// would make them huge.
bool ProfileGeomManip::getPVIProperties(int index, ModelCore::VerticalCurveProperties& properties, bool) const
{
    DesignGeom::VerticalCurveProperties p;
    if (index < 0 || !profile().getPVIProperties(static_cast<std::size_t>(index), p))
        return false;
    properties = p;
    return true;
}

bool ProfileGeomManip::getPVIStationElevation(unsigned index, double& station, double& elevation) const
{
    return m_constraints->getPVIStationElevation(index, station, elevation);
}

// Gives the run and rise from the PVI before, not a ratio: from (100, 10) to (200, 13) it is (100,
// 3). The first PVI has no grade in, so it returns false.
bool ProfileGeomManip::getPVIGradeIn(unsigned index, Vec2d& runRise) const
{
    if (profile().isEmpty() || index == 0 || index >= profile().getPVICount())
        return false;
    const DesignGeom::PVI& a = profile().pvi(index - 1);
    const DesignGeom::PVI& b = profile().pvi(index);
    runRise = Vec2d(b.station - a.station, b.elevation - a.elevation);
    return true;
}

bool ProfileGeomManip::getPVIGradeOut(unsigned index, Vec2d& runRise) const
{
    // The grade out of a PVI is the grade into the next one. For the last PVI the index then
    // equals the count and the bounds test returns false.
    return getPVIGradeIn(index + 1, runRise);
}

bool ProfileGeomManip::getPVIModelGradeIn(unsigned index, Vec2d& runRise) const
{
    return getPVIGradeIn(index, runRise);
}

bool ProfileGeomManip::getPVIModelGradeOut(unsigned index, Vec2d& runRise) const
{
    return getPVIGradeOut(index, runRise);
}

bool ProfileGeomManip::getVerticalCurveBoundingBox(unsigned index, BBox2d& box) const
{
    if (profile().isEmpty() || index >= profile().getPVICount())
        return false;
    const DesignGeom::PVI& pvi = profile().pvi(index);
    box = BBox2d();
    DesignGeom::VerticalCurveProperties p;
    // A PVI without a curve gives a box of just its own point, which still counts as success.
    if (!(pvi.curveLength > 0.0) || !profile().getPVIProperties(index, p)) {
        box.extend(Vec2d(pvi.station, pvi.elevation));
        return true;
    }
    // A parabola lies between its chord ends and its vertex.
    box.extend(Vec2d(p.pvcStation, p.pvcElevation));
    box.extend(Vec2d(p.pvtStation, p.pvtElevation));
    if (p.hasHighLowPoint)
        box.extend(Vec2d(p.highLowStation, p.highLowElevation));
    return true;
}

// Each point is (station, required elevation) and gets one entry in data, in the order given, also
// when the profile does not reach it. An empty list of points counts as Clear.
ModelCore::ClearanceStatus ProfileGeomManip::evalProfileForClearancePoints(
    const std::vector<Vec2d>& points, ModelCore::ClearanceType type,
    std::vector<ModelCore::VerticalDesignData>& data) const
{
    data.clear();
    if (profile().isEmpty())
        return ModelCore::ClearanceStatus::NoProfile;
    bool all = true;
    for (const Vec2d& p : points) {
        ModelCore::VerticalDesignData d;
        d.station = p.x;
        d.requiredElevation = p.y;
        // The finite tests come first, so the profile is never asked for a NaN or infinite
        // station.
        d.covered = std::isfinite(p.x) && std::isfinite(p.y) && profile().elevationAt(p.x, d.profileElevation);
        if (d.covered) {
            // The margin is positive on the good side for both types. With a profile at 8.5 and a
            // required 10, RoadOver gives -1.5 and is not cleared, while the other type gives +1.5
            // and is.
            d.margin = type == ModelCore::ClearanceType::RoadOver ? d.profileElevation - p.y : p.y - d.profileElevation;
            d.cleared = d.margin >= 0.0;
        }
        all = all && d.cleared;
        data.push_back(d);
    }
    return all ? ModelCore::ClearanceStatus::Clear : ModelCore::ClearanceStatus::NotCleared;
}

// Finds the worst shortfall and moves the whole profile by it, up for RoadOver and down otherwise.
// Margins of -1.5 and -0.4 under RoadOver raise every PVI by 1.5. NoProfile and Clear are returned
// unchanged, with nothing moved.
ModelCore::ClearanceStatus ProfileGeomManip::adjustProfileForClearancePoints(const std::vector<Vec2d>& points,
                                                                             ModelCore::ClearanceType type)
{
    std::vector<ModelCore::VerticalDesignData> data;
    const ModelCore::ClearanceStatus status = evalProfileForClearancePoints(points, type, data);
    if (status != ModelCore::ClearanceStatus::NotCleared)
        return status;
    double shortfall = 0.0;
    for (const ModelCore::VerticalDesignData& d : data) {
        // A shift in height cannot bring a station inside the profile's range, so one uncovered
        // point stops the adjustment before any change.
        if (!d.covered)
            return ModelCore::ClearanceStatus::NotCleared;
        shortfall = std::max(shortfall, -d.margin);
    }
    // One shift for the whole profile keeps every grade and curve.
    const double shift = type == ModelCore::ClearanceType::RoadOver ? shortfall : -shortfall;
    std::vector<DesignGeom::PVI> pvis = profile().pvis();
    for (DesignGeom::PVI& p : pvis)
        p.elevation += shift;
    DesignGeom::VProfile moved(pvis);
    if (moved.isEmpty())
        return ModelCore::ClearanceStatus::NotCleared;
    profile() = std::move(moved);
    return ModelCore::ClearanceStatus::Adjusted;
}

// Inserts the PVI in station order. True for the first PVI means only that it was kept: the
// profile stays empty and hasProfile does not change until a second PVI arrives.
bool ProfileGeomManip::addPVI(double station, double elevation, double curveLength)
{
    if (!std::isfinite(station) || !std::isfinite(elevation) || !std::isfinite(curveLength) || curveLength < 0.0)
        return false;
    std::vector<DesignGeom::PVI> pvis = profile().isEmpty() ? m_waiting : profile().pvis();
    // The binary search relies on the PVIs being in station order, and inserting at its result
    // keeps them so. A PVI at exactly the same station is refused.
    const auto at = std::lower_bound(pvis.begin(), pvis.end(), station,
                                     [](const DesignGeom::PVI& p, double s) { return p.station < s; });
    if (at != pvis.end() && at->station == station)
        return false;
    pvis.insert(at, DesignGeom::PVI{station, elevation, curveLength});
    if (pvis.size() < 2) {
        m_waiting = std::move(pvis);
        return true;
    }
    // An end PVI carries no curve: the one that stops being an end keeps
    // none until given one.
    DesignGeom::VProfile candidate(pvis);
    if (candidate.isEmpty()) {
        // The second try drops curves at both ends, the new PVI's own included if it became an
        // end; curves between them stay as they were.
        pvis.front().curveLength = 0.0;
        pvis.back().curveLength = 0.0;
        candidate = DesignGeom::VProfile(pvis);
        if (candidate.isEmpty())
            return false;
    }
    profile() = std::move(candidate);
    // The waiting PVI is now part of the profile; left here, it would come back if the profile
    // were ever empty again.
    m_waiting.clear();
    return true;
}

// Works on the stored profile only; a PVI still waiting in m_waiting is not reached.
bool ProfileGeomManip::deletePVI(unsigned index)
{
    return profile().deletePVI(index) == DesignGeom::StatusCode::Ok;
}

bool ProfileGeomManip::setPVIStnElev(unsigned index, double station, double elevation)
{
    return profile().movePVI(index, station, elevation) == DesignGeom::StatusCode::Ok;
}

bool ProfileGeomManip::addVerticalCurve(unsigned index, double length)
{
    return profile().addVerticalCurve(index, length) == DesignGeom::StatusCode::Ok;
}

bool ProfileGeomManip::addDefaultVerticalCurve(unsigned index)
{
    return profile().addVerticalCurve(index) == DesignGeom::StatusCode::Ok;
}

bool ProfileGeomManip::setVerticalCurveLength(unsigned index, double length)
{
    return profile().setCurveLength(index, length) == DesignGeom::StatusCode::Ok;
}

bool ProfileGeomManip::deleteVerticalCurve(unsigned index)
{
    return profile().deleteVerticalCurve(index) == DesignGeom::StatusCode::Ok;
}

bool ProfileGeomManip::generateRoadProfile()
{
    KVON_LOG(Log::Warning, L"A road profile cannot be generated here: it needs the ground along the road");
    return false;
}

namespace {

// The ground samples with finite values in station order, one per station.
std::vector<std::pair<double, double>> pgmGroundSamples(const ProfileGeomManip::GroundSampler& sampler)
{
    // An unset sampler gives no samples, which the callers treat as having no ground.
    std::vector<std::pair<double, double>> samples = sampler ? sampler() : std::vector<std::pair<double, double>>();
    // NaN must go before the sort, because it breaks the ordering std::sort requires.
    samples.erase(std::remove_if(samples.begin(), samples.end(),
                                 [](const std::pair<double, double>& s) {
                                     return !std::isfinite(s.first) || !std::isfinite(s.second);
                                 }),
                  samples.end());
    // Sorting brings near-equal stations side by side, which std::unique needs, and makes the
    // difference below non-negative. Pairs with equal stations sort by elevation, so the lowest
    // comes first and is kept.
    std::sort(samples.begin(), samples.end());
    samples.erase(std::unique(samples.begin(), samples.end(),
                              [](const auto& a, const auto& b) { return b.first - a.first < 1e-6; }),
                  samples.end());
    return samples;
}

} // namespace

// Replaces the profile with a best fit through the ground samples. Fewer than two samples or a
// failed fit leave both the profile and any waiting PVI as they were.
bool ProfileGeomManip::reCreateProfile()
{
    const std::vector<std::pair<double, double>> samples = pgmGroundSamples(m_ground);
    DesignGeom::VProfile fitted;
    if (samples.size() < 2 || DesignGeom::VProfile::createBestFit(samples, 0.5, fitted) != DesignGeom::StatusCode::Ok
        || fitted.isEmpty()) {
        KVON_LOG(Log::Warning, L"No profile recreated: no ground along the road");
        return false;
    }
    profile() = fitted;
    m_waiting.clear();
    return true;
}

// Puts a PVI without a curve at every ground sample, so the profile follows the samples in
// straight pieces instead of being fitted to them.
bool ProfileGeomManip::reCreateDrapedProfile()
{
    const std::vector<std::pair<double, double>> samples = pgmGroundSamples(m_ground);
    if (samples.size() < 2) {
        KVON_LOG(Log::Warning, L"No profile draped: no ground along the road");
        return false;
    }
    std::vector<DesignGeom::PVI> pvis;
    for (const auto& [station, elevation] : samples)
        pvis.push_back({station, elevation, 0.0});
    DesignGeom::VProfile draped(pvis);
    if (draped.isEmpty())
        return false;
    profile() = draped;
    m_waiting.clear();
    return true;
}

// Returns ascending stations at the interval, at each element's start and at the end. A road from
// 0 to 25 with an element starting at 12.5 and an interval of 10 gives 0, 10, 12.5, 20, 25. A bad
// interval or an alignment without length gives an empty list.
std::vector<double> ProfileGeomManip::GroundStations(const DesignGeom::HAlignment& h, double interval)
{
    std::vector<double> stations;
    // Written as a negated comparison so that a NaN interval is refused too; it would otherwise
    // reach the cast to an integer.
    if (!(interval > 0.0) || !std::isfinite(interval) || h.vertexCount() < 2 || !(h.length() > 0.0))
        return stations;
    const double start = h.startStation();
    const double end = h.endStation();
    const auto steps = static_cast<std::size_t>(std::floor((end - start) / interval));
    for (std::size_t i = 0; i <= steps; ++i)
        stations.push_back(start + static_cast<double>(i) * interval);
    for (const auto& element : h.elements())
        stations.push_back(element.getStartStation());
    stations.push_back(end);
    std::sort(stations.begin(), stations.end());
    std::vector<double> once;
    // Stations within 1e-6 of the last one kept are dropped, and rounding past the end is pulled
    // back to it.
    for (const double station : stations)
        if (once.empty() || station - once.back() > 1e-6)
            once.push_back(std::min(station, end));
    return once;
}

// Works only for a geometry without a profile, so an existing one is never overwritten. The ground
// is asked in model coordinates, the reference point plus the local plan point, and stations where
// it has no answer are skipped.
bool ProfileGeomManip::FitNewProfileToGround(DesignGeometryDef& geometry,
                                             const std::function<bool(double x, double y, double& z)>& ground)
{
    const std::shared_ptr<ConstraintManager> manager = geometry.getConstraintManager();
    if (!manager || manager->hasProfile() || !ground)
        return false;
    const DesignGeom::HAlignment& h = manager->horizontal();
    const Vec3d reference = geometry.getReferencePoint();
    std::vector<std::pair<double, double>> samples;
    for (const double station : GroundStations(h, 10.0)) {
        Vec2d p;
        double z = 0.0;
        if (h.pointAt(station, p) && ground(reference.x + p.x, reference.y + p.y, z) && std::isfinite(z))
            samples.emplace_back(station, z);
    }
    if (samples.size() < 2)
        return false;
    // The temporary shares the geometry's manager, so recreating its profile writes straight into
    // the geometry. The sampler refers to the local samples, which outlive it.
    ProfileGeomManip fitted(manager);
    fitted.setGroundSampler([&samples]() { return samples; });
    if (!fitted.reCreateProfile())
        return false;
    // The fitted elevations are the ground's own heights with no reference height taken off, so
    // the reference height becomes 0. This waits for success, so a failed fit leaves the reference
    // alone.
    geometry.setReferencePoint(Vec3d(reference.x, reference.y, 0.0), nullptr);
    return true;
}

// Fits the profile's ends to the alignment: either end can be lengthened, and the far end can also
// be cut back. Returns true only if the profile changed; differences up to 1e-6 count as none.
bool ProfileGeomManip::ExtendToAlignment(DesignGeometryDef& geometry,
                                         const std::function<bool(double x, double y, double& z)>& ground,
                                         bool atStart, bool atEnd)
{
    const std::shared_ptr<ConstraintManager> manager = geometry.getConstraintManager();
    if (!manager || !manager->hasProfile())
        return false;
    const DesignGeom::HAlignment& h = manager->horizontal();
    if (h.vertexCount() < 2 || !(h.length() > 0.0))
        return false;
    const Vec3d reference = geometry.getReferencePoint();
    // Gives the ground height at the station, or the given level where there is none, so an
    // extension without ground runs flat from the old end.
    const auto heightAt = [&](double station, double level) {
        Vec2d p;
        double z = 0.0;
        if (ground && h.pointAt(station, p) && ground(reference.x + p.x, reference.y + p.y, z) && std::isfinite(z))
            return z;
        return level;
    };
    // This refers to the live profile, which must stay unchanged until the assignment at the end
    // because the cut reads its elevation from it. The edits go to the copied PVIs.
    const DesignGeom::VProfile& before = manager->vertical();
    std::vector<DesignGeom::PVI> pvis = before.pvis();
    const double start = h.startStation(), end = h.endStation();
    bool extended = false;
    if (atEnd && end > pvis.back().station + 1e-6) {
        pvis.push_back({end, heightAt(end, pvis.back().elevation), 0.0});
        extended = true;
    }
    // An alignment that now ends short of the profile's end (a curve made
    // wider, a PI pulled in): the profile is cut there, on its own grade,
    // so that no PVI stands past the road's end.
    double endElevation = 0.0;
    // The elevation is read from the profile before any PVI is removed, so the cut end lies on the
    // old line, curves included. The new end must also lie beyond the first PVI, which is
    // therefore never popped.
    if (atEnd && end < pvis.back().station - 1e-6 && end > pvis.front().station + 1e-6
        && before.elevationAt(end, endElevation)) {
        while (pvis.size() > 1 && pvis.back().station > end - 1e-6)
            pvis.pop_back();
        pvis.push_back({end, endElevation, 0.0});
        // A vertical curve of the PVI before the new end fits before it.
        if (pvis.size() >= 3) {
            DesignGeom::PVI& last = pvis[pvis.size() - 2];
            // A curve reaches half its length to each side of its PVI, so it may be at most twice
            // the shorter gap. With PVIs at 100 and 200 and a new end at 230, the gaps are 100 and
            // 30, so a curve of 80 at 200 is cut to 60.
            const double room = 2.0 * std::min(last.station - pvis[pvis.size() - 3].station, end - last.station);
            last.curveLength = std::min(last.curveLength, room);
        }
        extended = true;
    }
    if (atStart && start < pvis.front().station - 1e-6) {
        pvis.insert(pvis.begin(), {start, heightAt(start, pvis.front().elevation), 0.0});
        extended = true;
    }
    if (!extended)
        return false;
    DesignGeom::VProfile longer(pvis);
    if (longer.isEmpty())
        return false;
    manager->vertical() = longer;
    return true;
}

// Walks the inner PVIs from start to end, adding a tangent (kind 1) up to each break or curve and
// a sampled curve (kind 2) over each curve length. The variable from holds the station where the
// last piece ended, so the pieces join without gaps.
std::vector<ModelCore::ProfileElem> ProfileGeomManip::getTesselatedDesignProfileElements() const
{
    std::vector<ModelCore::ProfileElem> elements;
    if (!hasProfile())
        return elements;
    const DesignGeom::VProfile& vertical = profile();
    const std::size_t count = vertical.getPVICount();
    auto point = [&vertical](double station) {
        double elevation = 0.0;
        vertical.elevationAt(station, elevation);
        return Vec2d(station, elevation);
    };
    auto add = [&elements](int kind, std::vector<Vec2d> points) {
        // Pieces without length are dropped, such as the tangent between two curves that touch.
        // Numbering starts at 1 and counts only the pieces kept.
        if (points.size() < 2 || !(points.back().x > points.front().x))
            return;
        ModelCore::ProfileElem element;
        element.kind = kind;
        element.index = static_cast<int>(elements.size()) + 1;
        element.points = std::move(points);
        element.flag = true;
        elements.push_back(std::move(element));
    };
    double from = vertical.pvi(0).station;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const DesignGeom::PVI& pvi = vertical.pvi(i);
        if (!(pvi.curveLength > 0.0)) {
            // The grade breaks at a PVI without a curve: a tangent ends there.
            add(1, {point(from), point(pvi.station)});
            from = pvi.station;
            continue;
        }
        const double pvc = pvi.station - pvi.curveLength / 2.0;
        const double pvt = pvi.station + pvi.curveLength / 2.0;
        add(1, {point(from), point(pvc)});
        // About one step per unit of length, held within 8 and 256: a curve of 5 gets 8 steps, one
        // of 100 gets 100 and one of 1000 gets 256.
        const int steps = std::clamp(static_cast<int>(std::ceil(pvi.curveLength)), 8, 256);
        // The last point uses pvt itself instead of the interpolated station, so it matches
        // exactly the start of the next tangent.
        std::vector<Vec2d> curve;
        for (int k = 0; k <= steps; ++k)
            curve.push_back(point(k == steps ? pvt : pvc + pvi.curveLength * k / steps));
        add(2, std::move(curve));
        from = pvt;
    }
    // The last stretch runs to the final PVI; with only two PVIs the loop does nothing and this is
    // the whole profile.
    add(1, {point(from), point(vertical.pvi(count - 1).station)});
    return elements;
}

} // namespace kvon
