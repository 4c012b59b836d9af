/*
 * Builds a transverse Mercator system around an origin and a transformation in each direction
 * between it and the stored system, and keeps them together in one object. Create writes the
 * projection as PROJJSON and passes that text through SRSCoordSys::Create, so SRSTransform takes
 * the frame like any other system. An object is handed out only when both transformations exist,
 * so the conversion methods use them without a null check.
 */
#include "MetricFrame.h"

#include "ProjContext.h"

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// The frame's definition as PROJJSON: the stored system's geodetic base with
// a transverse Mercator conversion at the origin; empty on failure.
std::string metricFrameDefinition(const SRSCoordSys& stored, const Vec2d& origin)
{
    PJ_CONTEXT* ctx = ProjContext::current();
    if (!ctx)
        return {};
    ProjContext::resetError();
    ProjObject crs(Proj().create(ctx, stored.Definition().c_str()));
    // Taking the geodetic base from the stored system keeps its datum, so converting to the frame
    // and back involves no datum shift.
    ProjObject geodetic(crs ? Proj().crs_get_geodetic_crs(ctx, crs.get()) : nullptr);
    // PROJ wants the latitude of the centre first, hence y before x. With no false easting or
    // northing the origin becomes (0, 0) in the frame.
    ProjObject conversion(Proj().create_conversion_transverse_mercator(ctx, origin.y, origin.x, 1.0, 0.0, 0.0,
                                                                     "Degree", 0.0, "Metre", 1.0));
    ProjObject cs(Proj().create_cartesian_2D_cs(ctx, PJ_CART2D_EASTING_NORTHING, "Metre", 1.0));
    ProjObject projected(geodetic && conversion && cs ? Proj().create_projected_crs(ctx, "Local metric frame",
                                                                                  geodetic.get(), conversion.get(),
                                                                                  cs.get())
                                                      : nullptr);
    const char* json = projected ? Proj().as_projjson(ctx, projected.get(), nullptr) : nullptr;
    if (!json) {
        KVON_LOG(Log::Warning, "coordinate systems: no metric frame for '" << stored.GetName() << "': "
                                                                           << ProjContext::lastError(ctx));
        return {};
    }
    // The text belongs to the projected object; the returned string copies it before that object
    // is destroyed.
    return json;
}

} // namespace

std::shared_ptr<const MetricFrame> MetricFrame::Create(const std::shared_ptr<SRSCoordSys>& stored, const Vec2d& origin)
{
    // Non-finite values have to stop here, as clamp lets NaN through.
    if (!stored || !stored->IsGeographic() || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return nullptr;
    // Origin() reports these adjusted values: (190, 89.5) becomes (-170, 89).
    const Vec2d at(std::remainder(origin.x, 360.0), std::clamp(origin.y, -89.0, 89.0));
    const std::string definition = metricFrameDefinition(*stored, at);
    std::shared_ptr<SRSCoordSys> frame =
        definition.empty() ? nullptr : SRSCoordSys::Create(QString::fromStdString(definition).toStdWString());
    std::shared_ptr<SRSTransform> toFrame = frame ? SRSTransform::Create(stored, frame) : nullptr;
    std::shared_ptr<SRSTransform> toStored = frame ? SRSTransform::Create(frame, stored) : nullptr;
    if (!toFrame || !toStored)
        return nullptr;
    // The constructor is private and out of reach of make_shared, hence the plain new.
    std::shared_ptr<MetricFrame> made(new MetricFrame());
    made->m_stored = stored;
    made->m_frame = std::move(frame);
    made->m_toFrame = std::move(toFrame);
    made->m_toStored = std::move(toStored);
    made->m_origin = at;
    return made;
}

bool MetricFrame::ToFrame(Vec3d& point) const
{
    return m_toFrame->Transform(point);
}

bool MetricFrame::ToStored(Vec3d& point) const
{
    return m_toStored->Transform(point);
}

bool MetricFrame::ToFrame(GeometryBuffer& geometry) const
{
    return m_toFrame->Transform(geometry);
}

bool MetricFrame::ToStored(GeometryBuffer& geometry) const
{
    return m_toStored->Transform(geometry);
}

bool MetricFrame::ToFrame(BBox2d& box) const
{
    return m_toFrame->Transform(box);
}

bool MetricFrame::ToStored(BBox2d& box) const
{
    return m_toStored->Transform(box);
}

} // namespace kvon
