#include <Oriv_Tin/PadGrading.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <Oriv_Json/Dom.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Reach of a face whose component gives no limit.
constexpr double kPadReach = 200.0;
// Corners turned by more than this are fanned in steps of at most it.
constexpr double kPadFanStep = M_PI / 8.0;

double padLimit(const GradingComponent& component)
{
    const double limit = component.gradingLimit();
    return std::isfinite(limit) && limit > 0.0 ? limit : kPadReach;
}

// Whether a face that ran `d` to `reached` stopped at its limit with the
// ground still beyond: the next level goes on from there.
bool padShortOfGround(const Vec3d& reached, double d, const GradingComponent& component, const PadGrading::Ground& ground)
{
    if (!dynamic_cast<const SlopedGrading*>(&component) || d < padLimit(component) - 1e-9)
        return false;
    double z = 0.0;
    return ground(reached.x, reached.y, z) && std::abs(z - reached.z) > 1e-6;
}

} // namespace

double PadGrading::Daylight(const Vec3d& from, const Vec2d& dir, const GradingComponent& component,
                            const Ground& ground, Vec3d& at)
{
    const double limit = padLimit(component);
    const auto point = [&](double d) { return Vec3d(from.x + dir.x * d, from.y + dir.y * d, from.z); };
    const auto* sloped = dynamic_cast<const SlopedGrading*>(&component);
    double start = 0.0;
    if (!sloped || !ground(from.x, from.y, start)) {
        // Blended over its width, it ends on the ground at its limit.
        at = point(limit);
        double z = from.z;
        if (ground(at.x, at.y, z))
            at.z = z;
        return limit;
    }
    const bool cut = start > from.z;
    const double slope = std::abs(cut ? sloped->cutSlope() : sloped->fillSlope());
    // Above the ground while the slope is short of it (cut: below).
    const auto gap = [&](double d, bool& has) {
        const Vec3d p = point(d);
        double z = 0.0;
        has = ground(p.x, p.y, z);
        const double surface = cut ? from.z + slope * d : from.z - slope * d;
        return cut ? z - surface : surface - z;
    };
    const double step = std::min(0.25, limit / 64.0);
    double lo = 0.0;
    for (double d = step;; d = std::min(limit, d + step)) {
        bool has = true;
        const double g = gap(d, has);
        if (!has || g <= 0.0 || d >= limit) {
            double hi = d;
            if (has && g <= 0.0)
                for (int i = 0; i < 40; ++i) {
                    const double mid = (lo + hi) / 2.0;
                    bool inside = true;
                    (gap(mid, inside) > 0.0 && inside ? lo : hi) = mid;
                }
            at = point(hi);
            at.z = cut ? from.z + slope * hi : from.z - slope * hi;
            return hi;
        }
        lo = d;
    }
}

std::vector<PadGrading::Face> PadGrading::Faces(const GeometryBuffer& outline, const GradingSchema& schema,
                                                const Ground& ground)
{
    std::vector<Face> faces;
    if (outline.cntr_count() < 1 || schema.faceCount(0) == 0)
        return faces;
    std::vector<Vec3d> ring;
    const size_t s = outline.cntr_start(0), n = outline.cntr_size(0);
    for (size_t i = 0; i < n; ++i) {
        const Vec3d p = outline.GetPoint(s + i);
        if (ring.empty() || std::hypot(p.x - ring.back().x, p.y - ring.back().y) > 1e-9)
            ring.push_back(p);
    }
    if (ring.size() > 1 && std::hypot(ring.front().x - ring.back().x, ring.front().y - ring.back().y) <= 1e-9)
        ring.pop_back();
    if (ring.size() < 3)
        return faces;
    double area2 = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec3d &a = ring[i], &b = ring[(i + 1) % ring.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    const double outward = area2 > 0.0 ? 1.0 : -1.0; // counter-clockwise: to the right
    const auto normal = [&](size_t i) {
        const Vec3d &a = ring[i], &b = ring[(i + 1) % ring.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return Vec2d(outward * (b.y - a.y) / len, -outward * (b.x - a.x) / len);
    };
    // Each edge's rays out: the fan round its starting corner, then its two ends.
    std::vector<std::vector<std::pair<Vec3d, Vec2d>>> rays(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec3d &a = ring[i], &b = ring[(i + 1) % ring.size()];
        const Vec2d n1 = normal(i), n0 = normal((i + ring.size() - 1) % ring.size());
        // The fan round the corner: only where the outline turns outward.
        const double turn = std::atan2(n0.x * n1.y - n0.y * n1.x, n0.x * n1.x + n0.y * n1.y) * -outward;
        const int steps = turn < -1e-9 ? int(std::ceil(-turn / kPadFanStep)) : 0;
        const double a0 = std::atan2(n0.y, n0.x), a1 = std::atan2(n1.y, n1.x);
        double sweep = a1 - a0;
        while (sweep > M_PI)
            sweep -= 2.0 * M_PI;
        while (sweep < -M_PI)
            sweep += 2.0 * M_PI;
        for (int k = 0; k < steps; ++k) {
            const double angle = a0 + sweep * double(k) / double(steps);
            rays[i].emplace_back(a, Vec2d(std::cos(angle), std::sin(angle)));
        }
        rays[i].emplace_back(a, n1);
        rays[i].emplace_back(b, n1);
    }
    // Level by level: each ray of a level starts where the one below ended,
    // and goes on only where that one reached its limit short of the ground.
    std::vector<std::vector<bool>> open(ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
        open[i].assign(rays[i].size(), true);
    for (size_t level = 0; level < schema.levelCount() && schema.faceCount(level) > 0; ++level) {
        for (size_t i = 0; i < ring.size(); ++i) {
            Face face;
            face.level = int(level);
            face.index = int(std::min(i, schema.faceCount(level) - 1));
            // Edges beyond the level's faces are graded by its last one, and a
            // pick there names that face.
            face.partID = GradingObject::encodeFeaturePartID(face.level, face.index);
            face.component = schema.face(level, size_t(face.index));
            if (!face.component) {
                std::fill(open[i].begin(), open[i].end(), false);
                continue;
            }
            bool any = false;
            for (size_t r = 0; r < rays[i].size(); ++r) {
                auto& [from, dir] = rays[i][r];
                Vec3d reached = from;
                if (open[i][r]) {
                    const double d = Daylight(from, dir, *face.component, ground, reached);
                    open[i][r] = padShortOfGround(reached, d, *face.component, ground);
                    any = any || d > 1e-9;
                }
                face.edge.push_back(from);
                face.daylight.push_back(reached);
                from = reached;
            }
            // A level every ray of which had met the ground already has nothing to grade.
            if (level == 0 || any)
                faces.push_back(std::move(face));
        }
    }
    return faces;
}

std::shared_ptr<Grading> PadGrading::Operation(const GeometryBuffer& outline, const Face& face)
{
    GeometryBuffer top(int(outline.point_count()), GeometryBuffer::Dim_XYZ, false);
    top.SetGeometryType(GeometryBuffer::GT_Polygon);
    if (outline.cntr_count() < 1)
        return nullptr;
    for (size_t i = 0; i < outline.cntr_size(0); ++i)
        top.AddPoint(i == 0, outline.GetPoint(outline.cntr_start(0) + i));
    auto grading = std::make_shared<Grading>(top, face.component);
    grading->setTiedEdge(face.edge);
    Grading::Boundaries boundaries;
    boundaries.daylight = face.daylight;
    grading->setBoundaries(boundaries);
    return grading;
}

std::shared_ptr<TerrainOperation> PadGrading::WithCutMaterial(const TerrainOperation& operation,
                                                              const std::wstring& material)
{
    if (operation.kind() != TerrainOperation::GradingKind)
        return nullptr;
    Dom body = Dom::Object();
    operation.toDom(body);
    const std::shared_ptr<GradingComponent> component =
        body["component"].isObject() ? GradingComponent::Create(body["component"]) : nullptr;
    bool set = false;
    const auto cut = [&](GradingComponent* c) {
        if (auto* fixed = dynamic_cast<FixedSlopeGrading*>(c)) {
            fixed->setCutMaterial(material);
            set = true;
        }
    };
    cut(component.get());
    if (auto* levels = dynamic_cast<MultiLevelGrading*>(component.get()))
        for (const auto& c : levels->components())
            cut(c.get());
    if (!set)
        return nullptr;
    Dom written = Dom::Object();
    component->toDom(written);
    body["component"] = written;
    return TerrainOperation::Create(operation.kind(), operation.geometry(), body);
}

} // namespace kvon
