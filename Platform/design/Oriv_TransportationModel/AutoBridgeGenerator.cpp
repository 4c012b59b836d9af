/*
 * Measures how high a road's centreline runs over the surveyed ground and turns the runs that are
 * high enough into (start, length) ranges for bridges. Clearances are first sampled at stations
 * along the line, then high samples are gathered into stretches, and last the length limits are
 * applied. Low gaps are closed before the minimum length is tested, so two stretches too short on
 * their own can pass once joined.
 */
#include "AutoBridgeGenerator.h"

#include "AssetInfoGenerator.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvon {

namespace {

// Ground is looked at every metre along the road, and at each vertex.
constexpr double kAutoBridgeSampleStep = 1.0;

struct AutoBridgeSample {
    double station;
    std::optional<double> clearance; // none where the model has no ground
};

} // namespace

AutoBridgeGenerator::AutoBridgeGenerator(GeometryBuffer centreline, Database* db,
                                         std::shared_ptr<const LocalCSTransforms> transforms, StyleManager* styles,
                                         const AutoBridgeSettings& settings)
    : m_centreline(std::move(centreline)), m_db(db), m_transforms(std::move(transforms)), m_styles(styles),
      m_settings(settings)
{
}

bool AutoBridgeGenerator::ProcessPossiblePathAreasIntersections(std::vector<std::pair<double, double>>& ranges) const
{
    // Emptied before any check, so a false return leaves nothing from an earlier call.
    ranges.clear();
    const size_t count = m_centreline.point_count();
    if (!m_settings.enabled || !m_db || count < 2 || !std::isfinite(m_settings.minimumClearance))
        return false;

    const AssetInfoGenerator::AssetModel ground(m_db, m_centreline.GetBBox2d());
    std::vector<AutoBridgeSample> samples;
    const auto sample = [&](double station, Vec3d p) {
        // The road's height is saved first because the ground lookup overwrites the point's z.
        const double road = p.z;
        std::optional<double> clearance;
        // Against the ground as surveyed: the road's own earthwork, refiled
        // as each bridge is made, must not move the next bridge's ends.
        if (ground.getSurveyedElevation(p) && std::isfinite(p.z))
            clearance = road - p.z;
        samples.push_back({station, clearance});
    };
    double station = 0.0;
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec3d a = m_centreline.GetPoint(i);
        const Vec3d b = m_centreline.GetPoint(i + 1);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!std::isfinite(length))
            return false;
        // Rounding up keeps steps within a metre: 10.4 gives 11 pieces. A segment's last vertex is
        // left to the next segment's first sample, and the final one is added after the loop.
        const int pieces = std::max(1, int(std::ceil(length / kAutoBridgeSampleStep)));
        for (int k = 0; k < pieces; ++k) {
            const double t = double(k) / pieces;
            sample(station + length * t, a + (b - a) * t);
        }
        station += length;
    }
    sample(station, m_centreline.GetPoint(count - 1));

    // The stretches at or above the clearance; an end between two samples is
    // where the clearance, taken as linear between them, reaches it.
    const double needed = m_settings.minimumClearance;
    const auto high = [&](const AutoBridgeSample& s) { return s.clearance && *s.clearance >= needed; };
    const auto crossing = [&](const AutoBridgeSample& low, const AutoBridgeSample& up) {
        if (!low.clearance)
            return up.station;
        // With 5 needed, clearances of 4 at station 10 and 6 at station 11 give t = 0.5 and an end
        // at 10.5.
        const double t = (needed - *low.clearance) / (*up.clearance - *low.clearance);
        return low.station + (up.station - low.station) * std::clamp(t, 0.0, 1.0);
    };
    std::vector<std::pair<double, double>> stretches; // start, end
    for (size_t i = 0; i < samples.size();) {
        if (!high(samples[i])) {
            ++i;
            continue;
        }
        const double start = i == 0 ? samples[i].station : crossing(samples[i - 1], samples[i]);
        size_t j = i;
        while (j + 1 < samples.size() && high(samples[j + 1]))
            ++j;
        const double end = j + 1 == samples.size() ? samples[j].station : crossing(samples[j + 1], samples[j]);
        // With a maximum span of 20, stretches 0 to 30 and 45 to 80 become 0 to 80, as the gap is
        // 15.
        if (!stretches.empty() && start - stretches.back().second < m_settings.maximumSpan)
            stretches.back().second = end;
        else
            stretches.emplace_back(start, end);
        i = j + 1;
    }

    for (const auto& [start, end] : stretches) {
        const double length = end - start;
        if (length <= 0.0 || length < m_settings.minimumLength)
            continue;
        const double most = m_settings.maximumLength;
        // A length of 100 with at most 40 gives 3 parts of 33.3. The 1e-9 keeps a length that
        // rounding left just over 80 at 2 parts.
        const int parts = most > 0.0 ? std::max(1, int(std::ceil(length / most - 1e-9))) : 1;
        for (int k = 0; k < parts; ++k)
            ranges.emplace_back(start + length * k / parts, length / parts);
    }
    return !ranges.empty();
}

} // namespace kvon
