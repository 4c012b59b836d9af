#include "LocalCS.h"

#include "Geocentric.h"

#include <cmath>

namespace kvon {

LocalCS::LocalCS(Axes axes) : m_axes(axes) {}

void LocalCS::initialize(const Vec3d& worldOrigin)
{
    m_origin = worldOrigin;
    m_initialized = true;
    if (m_axes == Axes::World)
        return;

    double lat = 0.0;
    double lon = 0.0;
    Geocentric::ToGeodetic(worldOrigin, lat, lon);
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double sinLon = std::sin(lon);
    const double cosLon = std::cos(lon);
    m_xAxis = Vec3d(-sinLon, cosLon, 0.0);
    m_yAxis = Vec3d(-sinLat * cosLon, -sinLat * sinLon, cosLat);
    m_zAxis = Vec3d(cosLat * cosLon, cosLat * sinLon, sinLat);
}

void LocalCS::uninitialize()
{
    m_initialized = false;
    m_origin = Vec3d();
    m_xAxis = Vec3d(1.0, 0.0, 0.0);
    m_yAxis = Vec3d(0.0, 1.0, 0.0);
    m_zAxis = Vec3d(0.0, 0.0, 1.0);
}

Vec3d LocalCS::world2LocalPoint(const Vec3d& world) const
{
    const Vec3d d = world - m_origin;
    return Vec3d(d.dot(m_xAxis), d.dot(m_yAxis), d.dot(m_zAxis));
}

Vec3d LocalCS::local2WorldPoint(const Vec3d& local) const
{
    // The axes are orthonormal: the inverse rotation is the transpose.
    return m_origin + m_xAxis * local.x + m_yAxis * local.y + m_zAxis * local.z;
}

Vec3d LocalCS::world2LocalVec(const Vec3d& world) const
{
    return Vec3d(world.dot(m_xAxis), world.dot(m_yAxis), world.dot(m_zAxis));
}

Vec3d LocalCS::local2WorldVec(const Vec3d& local) const
{
    return m_xAxis * local.x + m_yAxis * local.y + m_zAxis * local.z;
}

} // namespace kvon
