#pragma once

// The spectral clear-sky model of the sun and sky: sky-dome radiance in
// eleven wavelength bands (320 to 720 nm, every 40 nm) for a sun elevation,
// an atmospheric turbidity and a ground albedo, and the radiance of the sun
// disc. The published coefficient tables are read once from the
// application's data, "Sky/hosek-wilkie-spectral.json" in the application
// folder. Without them (missing or damaged file: one log line) no state can
// be made and the callers show no sky colour.
//
// Angles in radians, wavelengths in nanometres. The functions may be called
// from any thread.

#include <QByteArray>
#include <QString>

namespace kvon {

// One malloc'd block: release it with free().
struct SkyModelState {
    double configs[11][9];   // sky-distribution parameters A to I per band
    double radiances[11];    // radiance scale per band
    double turbidity;
    double solar_radius;     // radians
    double emission_correction_factor_sky[11];
    double emission_correction_factor_sun[11];
    double albedo;
    double elevation;        // solar elevation, radians
};

// A new state, or null when the coefficient tables cannot be read. Inputs are
// clamped to their ranges: elevation 0 to pi/2, turbidity 1 to 10, albedo 0
// to 1.
SkyModelState* createSkyModelState(double solarElevation, double atmosphericTurbidity, double groundAlbedo);

// The sky's spectral radiance towards a direction `theta` from the zenith
// and `gamma` from the sun; 0 outside the bands' reach (280 to 760 nm).
double skyModelRadiance(const SkyModelState* state, double theta, double gamma, double wavelength);

// The sun disc's radiance for the elevation pi/2 - theta at `gamma` from the
// sun's centre, darkened towards the limb (off the disc only the limb's
// first coefficient is left), plus the sky's; the disc gives 0 outside 320
// to 720 nm.
double skyModelSolarRadiance(const SkyModelState* state, double theta, double gamma, double wavelength);

// The coefficient file read by createSkyModelState: the application folder's
// copy unless another was set. Setting a path (empty: the default again)
// drops the tables read so far.
QString skyModelDataPath();
void setSkyModelDataPath(const QString& path);

// Checks a coefficient file's contents as createSkyModelState would; false
// with the reason for anything but complete tables.
bool checkSkyModelData(const QByteArray& json, QString* error);

} // namespace kvon
