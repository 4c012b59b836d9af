/*
 * Keeps a vertical profile as one ordered PVI list and derives grades, curves and numbered
 * elements from it on demand. The editing methods change a copy of the list and pass it to apply,
 * which swaps it in only after validate accepts it. So m_pvis is either empty or a valid list, and
 * the reading methods rely on that when they divide by the distance between stations.
 * createBestFit builds a profile through the same checks: it picks PVIs from the samples first,
 * then tries curves on them from left to right.
 */
#include "VProfile.h"

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeom {

namespace {

// Stations closer than this count as equal, and curves may overlap by up to this much, so that
// rounding does not refuse curves that just touch.
constexpr double vprofEps = 1e-9;

} // namespace

VProfile::VProfile(const std::vector<PVI>& pvis)
{
    if (validate(pvis) == StatusCode::Ok)
        m_pvis = pvis;
}

StatusCode VProfile::validate(const std::vector<PVI>& pvis)
{
    if (pvis.size() < 2)
        return StatusCode::InvalidValue;
    for (std::size_t i = 0; i < pvis.size(); ++i) {
        const PVI& p = pvis[i];
        if (!std::isfinite(p.station) || !std::isfinite(p.elevation) || !std::isfinite(p.curveLength)
            || p.curveLength < 0.0)
            return StatusCode::InvalidValue;
        // An end PVI has a grade on one side only, so it cannot carry a curve.
        if ((i == 0 || i + 1 == pvis.size()) && p.curveLength != 0.0)
            return StatusCode::InvalidValue;
        // Written as a negated comparison so that a NaN difference would also be refused. Equal
        // stations must not pass, since gradeIn divides by this difference.
        if (i > 0 && !(p.station - pvis[i - 1].station > vprofEps))
            return StatusCode::InvalidValue;
    }
    // Runs after the first loop, so InvalidValue takes precedence over CurvesOverlap; movePVI
    // depends on telling the two apart. Each curve reaches half its length to either side of its
    // PVI: curves of 40 at station 100 and 60 at 150 just touch at 120.
    for (std::size_t i = 0; i + 1 < pvis.size(); ++i) {
        const double end = pvis[i].station + pvis[i].curveLength / 2.0;
        const double start = pvis[i + 1].station - pvis[i + 1].curveLength / 2.0;
        if (end - start > vprofEps)
            return StatusCode::CurvesOverlap;
    }
    return StatusCode::Ok;
}

// The caller chooses the code for an overlap, since the same clash means UnableToFit for a new
// curve length but CurvesOverlap for a moved or inserted PVI. Other failures pass through
// unchanged, and m_pvis is left alone on each of them.
StatusCode VProfile::apply(std::vector<PVI> pvis, StatusCode onOverlap)
{
    const StatusCode st = validate(pvis);
    if (st == StatusCode::CurvesOverlap)
        return onOverlap;
    if (st != StatusCode::Ok)
        return st;
    m_pvis.swap(pvis);
    return StatusCode::Ok;
}

double VProfile::gradeIn(std::size_t i) const
{
    if (i == 0 || i >= m_pvis.size())
        return 0.0;
    const PVI& a = m_pvis[i - 1];
    const PVI& b = m_pvis[i];
    return (b.elevation - a.elevation) / (b.station - a.station);
}

double VProfile::gradeOut(std::size_t i) const
{
    if (i + 1 >= m_pvis.size())
        return 0.0;
    return gradeIn(i + 1);
}

bool VProfile::elevationAt(double station, double& elevation, double* grade) const
{
    // The negated comparisons also turn away a NaN station. A station up to vprofEps outside the
    // ends is still accepted.
    if (isEmpty() || !(station >= startStation() - vprofEps) || !(station <= endStation() + vprofEps))
        return false;
    auto it = std::upper_bound(m_pvis.begin(), m_pvis.end(), station,
                               [](double s, const PVI& p) { return s < p.station; });
    std::size_t j = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - m_pvis.begin()) - 1));
    // j becomes the PVI at or before the station, held to 0 .. size - 2 so that j + 1 exists. At
    // the end station the search gives the last PVI, and this steps back to the last tangent.
    j = std::min(j, m_pvis.size() - 2);
    auto onCurve = [&](std::size_t i) {
        const PVI& p = m_pvis[i];
        const double g1 = gradeIn(i);
        const double g2 = gradeOut(i);
        const double pvc = p.station - p.curveLength / 2.0;
        const double x = station - pvc;
        // The parabola leaves the start of the curve at grade g1 and changes grade evenly over its
        // length. For a PVI at station 100, elevation 10, L = 40, g1 = 0.02 and g2 = -0.02,
        // station 100 has x = 20 and elevation 10 - 0.4 + 0.4 - 0.2 = 9.8.
        elevation = p.elevation - g1 * p.curveLength / 2.0 + g1 * x + (g2 - g1) * x * x / (2.0 * p.curveLength);
        if (grade)
            *grade = g1 + (g2 - g1) * x / p.curveLength;
        return true;
    };
    // A station between two PVIs can lie in the second half of the curve behind it, in the first
    // half of the curve ahead, or on the tangent between. The strict comparisons give curve ends
    // to the tangent, where both formulas agree, and keep PVIs without a curve away from the
    // division by curveLength.
    if (m_pvis[j].curveLength > 0.0 && station < m_pvis[j].station + m_pvis[j].curveLength / 2.0)
        return onCurve(j);
    if (m_pvis[j + 1].curveLength > 0.0 && station > m_pvis[j + 1].station - m_pvis[j + 1].curveLength / 2.0)
        return onCurve(j + 1);
    const double g = gradeOut(j);
    elevation = m_pvis[j].elevation + g * (station - m_pvis[j].station);
    if (grade)
        *grade = g;
    return true;
}

ProfileGeomData VProfile::getGeomDataAtStation(double station) const
{
    ProfileGeomData data;
    if (isEmpty() || !(station >= startStation() - vprofEps) || !(station <= endStation() + vprofEps))
        return data;
    // Before PVI i there are i tangents and curvesBefore counts the curves, so a number follows
    // without a list of elements. With four PVIs and a curve at PVI 1 only, the order is tangent
    // 1, curve 2, tangent 3, tangent 4.
    int curvesBefore = 0; // curves at PVIs 1..i
    for (std::size_t i = 0; i + 1 < m_pvis.size(); ++i) {
        const PVI& p = m_pvis[i];
        if (i > 0 && p.curveLength > 0.0) {
            ++curvesBefore;
            if (station < p.station + p.curveLength / 2.0) {
                data.kind = VElementKind::Curve;
                data.pvi = static_cast<int>(i);
                data.elementNumber = static_cast<int>(i) + curvesBefore;
                return data;
            }
        }
        const PVI& q = m_pvis[i + 1];
        const double tangentEnd = q.station - q.curveLength / 2.0;
        // The last tangent takes whatever is left, including a station slightly past the end that
        // the range check let through.
        if (station <= tangentEnd || i + 2 == m_pvis.size()) {
            data.kind = VElementKind::Tangent;
            data.pvi = static_cast<int>(i);
            data.elementNumber = static_cast<int>(i) + curvesBefore + 1;
            return data;
        }
    }
    return data;
}

ProfileGeomData VProfile::getGeomDataOfElement(int number) const
{
    ProfileGeomData data;
    if (isEmpty() || number < 1)
        return data;
    int n = 0;
    for (std::size_t i = 0; i + 1 < m_pvis.size(); ++i) {
        // The counter advances only when there is a curve, because && stops before ++n otherwise.
        // The curve at a PVI is counted before the tangent leaving it, which matches the numbering
        // in getGeomDataAtStation.
        if (i > 0 && m_pvis[i].curveLength > 0.0 && ++n == number)
            return ProfileGeomData{n, VElementKind::Curve, static_cast<int>(i)};
        if (++n == number)
            return ProfileGeomData{n, VElementKind::Tangent, static_cast<int>(i)};
    }
    return data;
}

bool VProfile::getPVIProperties(std::size_t i, VerticalCurveProperties& pr) const
{
    if (i >= m_pvis.size() || isEmpty())
        return false;
    const PVI& p = m_pvis[i];
    pr = VerticalCurveProperties();
    pr.length = p.curveLength;
    pr.gradeIn = gradeIn(i);
    pr.gradeOut = gradeOut(i);
    pr.pviStation = p.station;
    pr.pviElevation = p.elevation;
    pr.pvcStation = p.station - p.curveLength / 2.0;
    pr.pvtStation = p.station + p.curveLength / 2.0;
    pr.pvcElevation = p.elevation - pr.gradeIn * p.curveLength / 2.0;
    pr.pvtElevation = p.elevation + pr.gradeOut * p.curveLength / 2.0;
    const double a = pr.gradeOut - pr.gradeIn;
    pr.crest = a < 0.0;
    // Without a real grade change the curve is straight: k and the high or low point would divide
    // by almost zero, so they keep their defaults.
    if (p.curveLength > 0.0 && std::fabs(a) > 1e-12) {
        // Grades are ratios, and the factor 100 turns their difference into percent: L = 40 with a
        // = -0.04 gives k = 10.
        pr.k = p.curveLength / (std::fabs(a) * 100.0);
        // Distance from the curve's start to where the grade is zero. With gradeIn 0.02, a = -0.04
        // and L = 40 it is 20, the middle. Outside 0 .. L the grade keeps its sign over the curve,
        // so there is no high or low point to report.
        const double x = -pr.gradeIn * p.curveLength / a;
        if (x >= 0.0 && x <= p.curveLength) {
            pr.hasHighLowPoint = true;
            pr.highLowStation = pr.pvcStation + x;
            pr.highLowElevation = pr.pvcElevation + pr.gradeIn * x + a * x * x / (2.0 * p.curveLength);
        }
    }
    return true;
}

std::vector<std::pair<CONTROL_POINT_ID, eGripType>> VProfile::getVerticalControlIds() const
{
    std::vector<std::pair<CONTROL_POINT_ID, eGripType>> ids;
    auto add = [&](std::size_t i, eGripType kind, double station) {
        CONTROL_POINT_ID id;
        id.index = static_cast<std::uint32_t>(i);
        id.kind = static_cast<std::uint32_t>(kind);
        id.horizontal = false;
        id.param = station;
        ids.emplace_back(id, kind);
    };
    // PVI grips come first, in index order, so the first getPVICount() entries match the PVIs; the
    // curve grips follow in groups of three.
    for (std::size_t i = 0; i < m_pvis.size(); ++i)
        add(i, eGripType::VerticalPointOfIntersection, m_pvis[i].station);
    for (std::size_t i = 0; i < m_pvis.size(); ++i) {
        const PVI& p = m_pvis[i];
        if (p.curveLength <= 0.0)
            continue;
        add(i, eGripType::VSymParabStartPoint, p.station - p.curveLength / 2.0);
        add(i, eGripType::VSymParabPassThroughPoint, p.station);
        add(i, eGripType::VSymParabEndPoint, p.station + p.curveLength / 2.0);
    }
    return ids;
}

bool VProfile::getVerticalControlPoint(const CONTROL_POINT_ID& id, double& station, double& elevation) const
{
    if (id.index >= m_pvis.size() || id.horizontal)
        return false;
    const PVI& p = m_pvis[id.index];
    switch (id.gripType()) {
    case eGripType::VerticalPointOfIntersection:
        station = p.station;
        elevation = p.elevation;
        return true;
    case eGripType::VSymParabStartPoint:
    case eGripType::VSymParabPassThroughPoint:
    case eGripType::VSymParabEndPoint: {
        if (p.curveLength <= 0.0)
            return false;
        const double half = p.curveLength / 2.0;
        station = id.gripType() == eGripType::VSymParabStartPoint ? p.station - half
            : id.gripType() == eGripType::VSymParabEndPoint       ? p.station + half
                                                                  : p.station;
        // The elevation is that of the profile, so the middle grip sits on the parabola at the
        // PVI's station and not on the PVI itself.
        return elevationAt(station, elevation);
    }
    default:
        return false;
    }
}

// The new PVI has no curve, but it changes the grades on both sides and with them the shape of
// neighbouring curves. A station within vprofEps of an existing PVI comes back as InvalidValue
// from validate.
StatusCode VProfile::insertPVI(double station, double elevation)
{
    if (isEmpty() || !std::isfinite(station) || !std::isfinite(elevation))
        return StatusCode::InvalidValue;
    if (!(station > startStation() + vprofEps) || !(station < endStation() - vprofEps))
        return StatusCode::InvalidValue;
    std::vector<PVI> pvis = m_pvis;
    auto it = std::upper_bound(pvis.begin(), pvis.end(), station,
                               [](double s, const PVI& p) { return s < p.station; });
    PVI p;
    p.station = station;
    p.elevation = elevation;
    pvis.insert(it, p);
    return apply(std::move(pvis), StatusCode::CurvesOverlap);
}

StatusCode VProfile::deletePVI(std::size_t i)
{
    // Both ends are kept, so a profile of two PVIs cannot shrink further. Adding to i, and not
    // subtracting from the size, keeps the test right for an empty list.
    if (i == 0 || i + 1 >= m_pvis.size())
        return StatusCode::InvalidIndex;
    std::vector<PVI> pvis = m_pvis;
    pvis.erase(pvis.begin() + static_cast<std::ptrdiff_t>(i));
    return apply(std::move(pvis), StatusCode::CurvesOverlap);
}

StatusCode VProfile::addVerticalCurve(std::size_t i, double length)
{
    if (i == 0 || i + 1 >= m_pvis.size())
        return StatusCode::InvalidIndex;
    // An existing curve is not replaced here; setCurveLength does that.
    if (m_pvis[i].curveLength > 0.0)
        return StatusCode::InvalidValue;
    if (!(length > 0.0))
        return StatusCode::InvalidValue;
    return setCurveLength(i, length);
}

StatusCode VProfile::addVerticalCurve(std::size_t i)
{
    if (i == 0 || i + 1 >= m_pvis.size())
        return StatusCode::InvalidIndex;
    // The limit takes up all the room on the tighter side, so a neighbour there may be left with
    // no space for a longer curve.
    const double length = maxCurveLength(i);
    if (!(length > 1e-6))
        return StatusCode::UnableToFit;
    return addVerticalCurve(i, length);
}

StatusCode VProfile::deleteVerticalCurve(std::size_t i)
{
    if (i == 0 || i + 1 >= m_pvis.size())
        return StatusCode::InvalidIndex;
    if (m_pvis[i].curveLength <= 0.0)
        return StatusCode::NotFound;
    return setCurveLength(i, 0.0);
}

// A length of 0 removes the curve, which is how deleteVerticalCurve works. The length is measured
// along stations and split evenly about the PVI.
StatusCode VProfile::setCurveLength(std::size_t i, double length)
{
    if (i == 0 || i + 1 >= m_pvis.size())
        return StatusCode::InvalidIndex;
    if (!(length >= 0.0) || !std::isfinite(length))
        return StatusCode::InvalidValue;
    std::vector<PVI> pvis = m_pvis;
    pvis[i].curveLength = length;
    return apply(std::move(pvis), StatusCode::UnableToFit);
}

StatusCode VProfile::movePVI(std::size_t i, double station, double elevation)
{
    if (i >= m_pvis.size())
        return StatusCode::InvalidIndex;
    std::vector<PVI> pvis = m_pvis;
    pvis[i].station = station;
    pvis[i].elevation = elevation;
    const StatusCode st = validate(pvis);
    // Stations out of order read as a curve overlap to the caller: the PVI
    // was dragged past a neighbour.
    if (st == StatusCode::InvalidValue && std::isfinite(station) && std::isfinite(elevation))
        return StatusCode::CurvesOverlap;
    return apply(std::move(pvis), StatusCode::CurvesOverlap);
}

double VProfile::maxCurveLength(std::size_t i) const
{
    if (i == 0 || i + 1 >= m_pvis.size())
        return 0.0;
    const PVI& a = m_pvis[i - 1];
    const PVI& p = m_pvis[i];
    const PVI& b = m_pvis[i + 1];
    // Room is measured up to the neighbours' curves and the smaller side is doubled, since the
    // curve is symmetric. With PVIs at 0, 100 and 200 and a curve of 40 at the last of these, the
    // sides are 100 and 80, giving 160. The curve already at PVI i is not subtracted.
    const double left = p.station - (a.station + a.curveLength / 2.0);
    const double right = (b.station - b.curveLength / 2.0) - p.station;
    return std::max(0.0, 2.0 * std::min(left, right));
}

StatusCode VProfile::createBestFit(std::vector<std::pair<double, double>> samples, double tolerance,
                                   VProfile& result)
{
    if (!(tolerance >= 0.0) || !std::isfinite(tolerance))
        return StatusCode::InvalidValue;
    // Must come before the sort: a NaN station would break the ordering that the sort relies on.
    samples.erase(std::remove_if(samples.begin(), samples.end(),
                                 [](const std::pair<double, double>& s) {
                                     return !std::isfinite(s.first) || !std::isfinite(s.second);
                                 }),
                  samples.end());
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Samples at one station become their mean.
    std::vector<std::pair<double, double>> pts;
    std::vector<int> counts;
    for (const auto& s : samples) {
        // Each sample is compared with the first station of its group, which the group keeps, so
        // the stations in pts end up more than vprofEps apart. The elevations are summed here and
        // divided by the counts afterwards.
        if (!pts.empty() && s.first - pts.back().first <= vprofEps) {
            pts.back().second += s.second;
            ++counts.back();
        } else {
            pts.push_back(s);
            counts.push_back(1);
        }
    }
    for (std::size_t i = 0; i < pts.size(); ++i)
        pts[i].second /= counts[i];
    if (pts.size() < 2)
        return StatusCode::TooFewSamples;

    // Douglas-Peucker on the elevation error of the chord.
    std::vector<char> keep(pts.size(), 0);
    keep.front() = keep.back() = 1;
    // An explicit stack of index ranges takes the place of recursion, so a long run of samples
    // cannot exhaust the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, pts.size() - 1}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        // Starting from the tolerance means that only a larger error can claim a split; if none
        // does, at stays equal to a and the chord stands. With tolerance 0.1 and errors of 0.05,
        // 0.3 and 0.2, the range splits at the second sample.
        double worst = tolerance;
        std::size_t at = a;
        const double g = (pts[b].second - pts[a].second) / (pts[b].first - pts[a].first);
        for (std::size_t k = a + 1; k < b; ++k) {
            const double e = std::fabs(pts[k].second - (pts[a].second + g * (pts[k].first - pts[a].first)));
            if (e > worst) {
                worst = e;
                at = k;
            }
        }
        if (at != a) {
            keep[at] = 1;
            stack.emplace_back(a, at);
            stack.emplace_back(at, b);
        }
    }
    std::vector<PVI> pvis;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (keep[i])
            pvis.push_back({pts[i].first, pts[i].second, 0.0});
    VProfile fit(pvis);
    if (fit.isEmpty())
        return StatusCode::InvalidValue;

    // Curves: the longest that keeps the samples under it within tolerance.
    for (std::size_t i = 1; i + 1 < fit.m_pvis.size(); ++i) {
        // The limit is read from fit, which already holds the curves accepted at earlier PVIs, so
        // the order from left to right affects the lengths.
        double length = fit.maxCurveLength(i);
        // Takes the first length that passes in a row of halvings, such as 160, 80, 40. If none
        // passes, the PVI stays without a curve. A continue also halves the length before the next
        // try.
        for (int attempt = 0; attempt < 30 && length > 1e-3; ++attempt, length /= 2.0) {
            VProfile trial = fit;
            if (trial.setCurveLength(i, length) != StatusCode::Ok)
                continue;
            const double from = trial.m_pvis[i].station - length / 2.0;
            const double to = trial.m_pvis[i].station + length / 2.0;
            bool within = true;
            // Only samples between the curve's ends need checking, because setting a curve leaves
            // the profile outside them unchanged.
            auto first = std::lower_bound(pts.begin(), pts.end(), from,
                                          [](const auto& s, double v) { return s.first < v; });
            for (auto it = first; it != pts.end() && it->first <= to && within; ++it) {
                double e = 0.0;
                within = trial.elevationAt(it->first, e) && std::fabs(e - it->second) <= tolerance;
            }
            if (within) {
                fit = std::move(trial);
                break;
            }
        }
    }
    // The result is written only here, so a failed call leaves the caller's profile as it was.
    result = std::move(fit);
    return StatusCode::Ok;
}

} // namespace kvon::DesignGeom
