#pragma once

// Colours of the sun and the sky from the spectral sky model: the sunlight's
// colour for a solar altitude, and the sky behind the scene as a small image
// for a camera, which the renderer scales up over the background. Without the
// sky model's data (see SkyModel.h) neither has a colour.
//
// Any thread.

#include <Oriv_Platform/Math/Vec.h>

#include <QImage>
#include <QSize>

namespace kvon {

class ICamera;

// The colour of direct sunlight at a solar altitude in degrees, the
// brightest channel 1. Altitudes below the horizon (down to the caller's
// cut-off) take the colour at the horizon. False, with `color` unchanged,
// without the sky model's data.
bool spectralSunColor(double altitudeDegrees, Vec3f& color);

// The unit direction towards the sun at an altitude and an azimuth (degrees,
// clockwise from north) above a point whose local up is `zenith`: east is
// perpendicular to the earth's axis (z) and the zenith, north completes the
// frame; a zenith along z (a flat scene) takes x as east and y as north.
Vec3d sunDirection(double altitudeDegrees, double azimuthDegrees, const Vec3d& zenith);

// The sky seen through the camera, `size` pixels (a few dozen rows suffice:
// the sky changes slowly), with sRGB colours of a fixed exposure so that a
// low sun gives a darker sky. Directions below the horizon show the
// horizon's colour; a sun below the horizon dims the sky into the night
// (dark at 12 degrees below). A null image without the sky model's data, for
// an empty size, or for a zenith or sun direction of length 0.
QImage skyImage(const ICamera& camera, const Vec3d& zenith, const Vec3d& sunDirection, const QSize& size);

// The whole sky as a dome picture of `size` pixels: columns run once round
// the horizon clockwise from north (north at the left edge), rows from the
// zenith (top) down to the horizon (bottom). Colours and null results as
// skyImage.
QImage skyDomeImage(const Vec3d& zenith, const Vec3d& sunDirection, const QSize& size);

} // namespace kvon
