/*
 * Turns a pair of coordinate systems into a reusable PROJ operation and applies it to points and
 * boxes in place. Create looks in a shared cache under both definitions and calls Build only on a
 * miss; Build settles identical, equivalent and arbitrary systems before it asks PROJ for an
 * operation. A null operation stands for the identity throughout. A PROJ operation is bound to one
 * context at a time, so point and box calls take the object's mutex and assign the calling
 * thread's context before using it.
 */
#include "SRSTransform.h"

#include <Oriv_Platform/Geo/ProjContext.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SrsLruCache.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <vector>

namespace kvon {
namespace {

// Lets each exit of Create and Build set the optional status and return its transformation in one
// statement.
std::shared_ptr<SRSTransform> srsTransformResult(std::shared_ptr<SRSTransform> transform,
                                                 SRSTransform::Status result, SRSTransform::Status* status)
{
    if (status)
        *status = result;
    return transform;
}

// One remembered answer. A null transform is kept together with its status, so asking again for an
// impossible pair repeats the reason without another search.
struct SrsTransformEntry {
    std::shared_ptr<SRSTransform> transform;
    SRSTransform::Status status = SRSTransform::Status::Failed;
};

// Never destroyed: a transformation released during static destruction
// could no longer reach its thread's PROJ context.
SrsLruCache<SrsTransformEntry>& srsTransformCache()
{
    static auto* cache = new SrsLruCache<SrsTransformEntry>(64);
    return *cache;
}

// z may be null for plan-only points, and then only x and y count.
bool srsFinitePoint(const double* x, const double* y, const double* z, size_t i)
{
    return std::isfinite(x[i]) && std::isfinite(y[i]) && (!z || std::isfinite(z[i]));
}

// Metres per unit of z in `sys` as PROJ's operation treats it: a projected
// system with only plan axes gets no height conversion from PROJ, so its
// heights are taken in its plan unit; everything else is PROJ's (geographic
// heights in metres, height axes in their own unit).
double srsMetresPerHeightUnit(PJ_CONTEXT* ctx, const PJ* crs, const SRSCoordSys& sys)
{
    // A factor of 1 would give 1.0 on either path, so metre systems skip the PROJ queries.
    if (sys.GetKind() != SRSCoordSys::Kind::Projected || sys.GetUnitFactor() == 1.0)
        return 1.0;
    // Owns the system unwrapped from a bound one; crs then points into it, so it has to live until
    // the function returns.
    ProjObject source;
    if (Proj().get_type(crs) == PJ_TYPE_BOUND_CRS) {
        source.reset(Proj().get_source_crs(ctx, crs));
        crs = source.get();
    }
    // A compound system is not of the projected type and ends here with 1.0, as its height axis
    // carries its own unit.
    if (!crs || Proj().get_type(crs) != PJ_TYPE_PROJECTED_CRS)
        return 1.0;
    ProjObject cs(Proj().crs_get_coordinate_system(ctx, crs));
    // Two axes mean easting and northing only: a system in international feet gives 0.3048. With a
    // third axis PROJ converts the heights itself, so the factor stays 1.0.
    return cs && Proj().cs_get_axis_count(ctx, cs.get()) == 2 ? sys.GetUnitFactor() : 1.0;
}

} // namespace

SRSTransform::SRSTransform(PJ* operation, std::wstring description, double metresPerSourceHeight,
                           double metresPerTargetHeight)
    : m_operation(operation),
      m_description(std::move(description)),
      m_metresPerSourceHeight(metresPerSourceHeight),
      m_metresPerTargetHeight(metresPerTargetHeight)
{
}

SRSTransform::~SRSTransform()
{
    // The identity has nothing to release.
    if (!m_operation)
        return;
    // The operation may still name the context of the thread that used it
    // last; PROJ needs a live one to release it.
    if (PJ_CONTEXT* ctx = ProjContext::current())
        Proj().assign_context(m_operation, ctx);
    Proj().destroy(m_operation);
}

std::shared_ptr<SRSTransform> SRSTransform::Create(const std::shared_ptr<const SRSCoordSys>& from,
                                                   const std::shared_ptr<const SRSCoordSys>& to,
                                                   Status* status)
{
    return Create(from.get(), to.get(), status);
}

std::shared_ptr<SRSTransform> SRSTransform::Create(const SRSCoordSys* from, const SRSCoordSys* to,
                                                   Status* status)
{
    if (!from || !to)
        return srsTransformResult(nullptr, Status::MissingSystem, status);

    const std::string& a = from->Definition();
    // The length in front keeps pairs apart whose joined texts are equal: "ab" with "c" gives
    // "2:abc", "a" with "bc" gives "1:abc". The order matters too, as the reverse direction is
    // another operation.
    const std::string key = std::to_string(a.size()) + ':' + a + to->Definition();
    SrsTransformEntry entry;
    if (!srsTransformCache().find(key, &entry)) {
        // Runs without the cache's lock, so a slow search does not hold up other pairs. Two
        // threads that miss together may both build; the later insert replaces the earlier entry,
        // and both objects stay valid for their holders.
        entry.transform = Build(from, to, &entry.status);
        srsTransformCache().insert(key, entry);
    }
    return srsTransformResult(entry.transform, entry.status, status);
}

void SRSTransform::ClearCache()
{
    // Callers that still hold a transformation keep it alive; only the cache's references go.
    srsTransformCache().clear();
}

std::shared_ptr<SRSTransform> SRSTransform::Build(const SRSCoordSys* from, const SRSCoordSys* to, Status* status)
{
    auto identity = [] { return std::shared_ptr<SRSTransform>(new SRSTransform(nullptr, std::wstring())); };
    // Cheap comparisons first. This also covers an arbitrary system paired with itself, without
    // calling PROJ.
    if (from == to || from->Definition() == to->Definition())
        return srsTransformResult(identity(), Status::Ok, status);
    if (from->IsArbitrary() || to->IsArbitrary()) {
        if (from->IsArbitrary() && to->IsArbitrary() && from->IsEquivalent(*to))
            return srsTransformResult(identity(), Status::Ok, status);
        KVON_LOG(Log::Debug, "coordinate systems: no transformation between '"
                                 << from->GetName() << "' and '" << to->GetName() << "' (arbitrary)");
        return srsTransformResult(nullptr, Status::NotTransformable, status);
    }

    PJ_CONTEXT* ctx = ProjContext::current();
    // Clears what an earlier call left behind, so that the warning below reports the error of this
    // attempt.
    ProjContext::resetError();
    ProjObject source(ctx ? Proj().create(ctx, from->Definition().c_str()) : nullptr);
    ProjObject target(ctx ? Proj().create(ctx, to->Definition().c_str()) : nullptr);
    ProjObject operation;
    if (source && target) {
        // Axis order is ignored because coordinates are always passed easting or longitude first;
        // a pair differing only in that needs no operation.
        if (Proj().is_equivalent_to_with_ctx(ctx, source.get(), target.get(),
                                           PJ_COMP_EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS))
            return srsTransformResult(identity(), Status::Ok, status);
        ProjObject candidates(Proj().create_crs_to_crs_from_pj(ctx, source.get(), target.get(), nullptr, nullptr));
        // Easting/longitude first on both sides, whatever the systems declare.
        if (candidates)
            operation.reset(Proj().normalize_for_visualization(ctx, candidates.get()));
    }
    // Reached when a context, either system, the search or the axis normalization gave nothing.
    if (!operation) {
        KVON_LOG(Log::Warning, "coordinate systems: no transformation from '" << from->GetName() << "' to '"
                                   << to->GetName() << "': " << ProjContext::lastError(ctx));
        return srsTransformResult(nullptr, Status::Failed, status);
    }

    // The text belongs to the operation, so it is copied before ownership moves on.
    const char* name = Proj().get_name(operation.get());
    std::wstring description = name ? QString::fromUtf8(name).toStdWString() : std::wstring();
    const double sourceHeight = srsMetresPerHeightUnit(ctx, source.get(), *from);
    const double targetHeight = srsMetresPerHeightUnit(ctx, target.get(), *to);
    // release() hands the operation to the new object, whose destructor destroys it from now on.
    std::shared_ptr<SRSTransform> transform(
        new SRSTransform(operation.release(), std::move(description), sourceHeight, targetHeight));
    return srsTransformResult(std::move(transform), Status::Ok, status);
}

bool SRSTransform::TransformPoints(double* x, double* y, double* z, size_t count) const
{
    if (count == 0)
        return true;
    // The identity changes nothing but still answers false for a non-finite coordinate, as the
    // PROJ path does.
    if (!m_operation) {
        for (size_t i = 0; i < count; ++i)
            if (!srsFinitePoint(x, y, z, i))
                return false;
        return true;
    }

    // PROJ overwrites the arrays, so the input is copied first to restore points that fail.
    const std::vector<double> inX(x, x + count), inY(y, y + count);
    const std::vector<double> inZ = z ? std::vector<double>(z, z + count) : std::vector<double>();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PJ_CONTEXT* ctx = ProjContext::current();
        // Nothing has been written yet, so the caller's arrays are unchanged on this exit.
        if (!ctx)
            return false;
        Proj().assign_context(m_operation, ctx);
        // Equal factors would cancel out, so they are skipped. From feet to metres a height of 10
        // becomes 10 * 0.3048 / 1 = 3.048; from metres to feet the division applies instead.
        const bool scaleHeights = z && m_metresPerSourceHeight != m_metresPerTargetHeight;
        if (scaleHeights)
            for (size_t i = 0; i < count; ++i)
                z[i] *= m_metresPerSourceHeight;
        const size_t stride = sizeof(double);
        // Without z, a zero stride and count tell PROJ that there are no heights; time is left out
        // the same way.
        Proj().trans_generic(m_operation, PJ_FWD, x, stride, count, y, stride, count, z, z ? stride : 0,
                           z ? count : 0, nullptr, 0, 0);
        if (scaleHeights)
            for (size_t i = 0; i < count; ++i)
                z[i] /= m_metresPerTargetHeight;
    }

    // PROJ marks a point it could not transform with HUGE_VAL.
    bool ok = true;
    // A failed point gets its x, y and original unscaled z back together, never a mixture. The
    // other points stay transformed even though the answer is false.
    for (size_t i = 0; i < count; ++i) {
        if (srsFinitePoint(x, y, z, i))
            continue;
        ok = false;
        x[i] = inX[i];
        y[i] = inY[i];
        if (z)
            z[i] = inZ[i];
    }
    return ok;
}

bool SRSTransform::TransformBox(BBox2d& box) const
{
    if (!m_operation)
        return true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    int ok = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PJ_CONTEXT* ctx = ProjContext::current();
        if (!ctx)
            return false;
        Proj().assign_context(m_operation, ctx);
        // The 21 is the number of extra points PROJ samples along each edge, because a straight
        // edge may curve in the target system and bulge beyond its corners.
        ok = Proj().trans_bounds(ctx, m_operation, PJ_FWD, box.min.x, box.min.y, box.max.x, box.max.y, &minX,
                               &minY, &maxX, &maxY, 21);
    }
    // A box across the antimeridian comes back with minimum x above maximum x.
    if (ok && std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY)
        && minX <= maxX && minY <= maxY) {
        box = BBox2d(Vec2d(minX, minY), Vec2d(maxX, maxY));
        return true;
    }
    // The lock's scope has ended by now: the mutex is not recursive, so the base version can go
    // through TransformPoints, which locks it again.
    return ITransform::TransformBox(box);
}

} // namespace kvon
