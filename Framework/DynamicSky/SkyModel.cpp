/*
 * Computes the spectral radiance of sky and sun from coefficient tables in a JSON file. The tables
 * are parsed on first need and kept in a mutex-guarded cache, handed out as shared pointers so
 * that a change of path cannot free tables in use. createSkyModelState blends them for one sun
 * elevation, turbidity and albedo into a few coefficients per band. skyModelRadiance then needs
 * only that state, while skyModelSolarRadiance also goes back to the cached tables for the sun's
 * disc, so the data path should be settled before states are made.
 */
#include "SkyModel.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace kvon {

namespace {

constexpr int kSkyBands = 11;
// 2 albedos x 10 turbidities x 6 elevation points x 9 coefficients.
constexpr int kSkyConfigSize = 1080;
// As the configuration, but one value per elevation point: 2 x 10 x 6.
constexpr int kSkyRadianceSize = 120;
// 10 turbidities x 45 elevation pieces x 4 cubic coefficients; the sun's tables do not depend on
// albedo.
constexpr int kSkySolarSize = 1800;
constexpr int kSkyLimbSize = 6;
constexpr int kSkySolarPieces = 45;
constexpr double kSkyPi = 3.14159265358979323846;
// Half of the sun's apparent diameter of 0.51 degrees.
constexpr double kSkySolarRadius = 0.51 * kSkyPi / 180.0 / 2.0;

// Indexed by band, where band b stands for 320 + 40 * b nm. Parsing guarantees the vector sizes,
// and the evaluation below indexes them without further checks.
struct SkyModelTables {
    std::array<std::vector<double>, kSkyBands> configuration;
    std::array<std::vector<double>, kSkyBands> radiance;
    std::array<std::vector<double>, kSkyBands> solar;
    std::array<std::array<double, kSkyLimbSize>, kSkyBands> limb{};
};

bool skyReadArray(const QJsonObject& root, const char* table, int band, int size, std::vector<double>& out,
                  QString& error)
{
    // The bands are keyed by wavelength as text: band 3 is "440".
    const QString key = QString::number(320 + 40 * band);
    const QJsonValue group = root.value(QLatin1String(table));
    if (!group.isObject()) {
        error = QStringLiteral("no table \"%1\"").arg(QLatin1String(table));
        return false;
    }
    const QJsonValue values = group.toObject().value(key);
    // The exact count matters: a shorter array would be read past its end later, and a longer one
    // would mean another layout.
    if (!values.isArray() || values.toArray().size() != size) {
        error = QStringLiteral("table \"%1\" needs %2 numbers for %3 nm").arg(QLatin1String(table)).arg(size).arg(key);
        return false;
    }
    out.clear();
    out.reserve(size);
    for (const QJsonValue& value : values.toArray()) {
        if (!value.isDouble() || !std::isfinite(value.toDouble())) {
            error = QStringLiteral("table \"%1\" holds a value that is not a number at %2 nm")
                        .arg(QLatin1String(table), key);
            return false;
        }
        out.push_back(value.toDouble());
    }
    return true;
}

std::shared_ptr<const SkyModelTables> skyParseTables(const QByteArray& json, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                             : QStringLiteral("not a JSON object");
        return nullptr;
    }
    const QJsonObject root = document.object();
    const QJsonArray bands = root.value(QLatin1String("bands_nm")).toArray();
    // A missing "bands_nm" gives an empty array and fails here on its size.
    bool bandsOk = bands.size() == kSkyBands;
    for (int b = 0; bandsOk && b < kSkyBands; ++b)
        bandsOk = bands.at(b).isDouble() && bands.at(b).toDouble() == 320.0 + 40.0 * b;
    if (!bandsOk) {
        error = QStringLiteral("\"bands_nm\" is not 320 to 720 nm in 40 nm steps");
        return nullptr;
    }
    auto tables = std::make_shared<SkyModelTables>();
    // skyReadArray fills vectors, so the limb values pass through this one; its checked size of 6
    // makes the copy into the fixed array fit.
    std::vector<double> limb;
    for (int b = 0; b < kSkyBands; ++b) {
        if (!skyReadArray(root, "sky_configuration", b, kSkyConfigSize, tables->configuration[b], error)
            || !skyReadArray(root, "sky_radiance", b, kSkyRadianceSize, tables->radiance[b], error)
            || !skyReadArray(root, "solar_radiance", b, kSkySolarSize, tables->solar[b], error)
            || !skyReadArray(root, "limb_darkening", b, kSkyLimbSize, limb, error))
            return nullptr;
        std::copy(limb.begin(), limb.end(), tables->limb[b].begin());
    }
    return tables;
}

struct SkyModelCache {
    std::mutex mutex;
    QString path; // empty: the application folder's copy
    // Tells "not read yet" from "read and failed", since tables is null in both cases.
    bool tried = false;
    std::shared_ptr<const SkyModelTables> tables;
};

SkyModelCache& skyModelCache()
{
    static SkyModelCache cache;
    return cache;
}

QString skyDefaultDataPath()
{
    return QDir(QString::fromStdWString(File::ApplicationFolder()))
        .filePath(QStringLiteral("Sky/hosek-wilkie-spectral.json"));
}

// Read once; a missing or damaged file is reported once and not read again
// until the path is set anew.
std::shared_ptr<const SkyModelTables> skyModelTables()
{
    SkyModelCache& cache = skyModelCache();
    // Held while the file is read and parsed, so threads that arrive together wait for one result
    // instead of each reading the file.
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.tried)
        return cache.tables;
    cache.tried = true;
    const QString path = cache.path.isEmpty() ? skyDefaultDataPath() : cache.path;
    QFile file(path);
    QString error;
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else
        cache.tables = skyParseTables(file.readAll(), error);
    if (!cache.tables)
        KVON_LOG(Log::Error, "Sky model data not available, the sky has no colour: '" << path << "': " << error);
    return cache.tables;
}

// One cooked value: Bernstein weights over the six elevation control points,
// then turbidity and albedo blended linearly.
double skyCook(const std::vector<double>& dataset, int stride, int offset, double elevation, double turbidity,
               double albedo)
{
    // Dataset order, innermost first: the coefficients of one elevation point, six elevation
    // points, turbidities 1 to 10, then albedo 0 and 1.
    const int blockSize = 6 * stride;
    const int albedoBlock = 10 * blockSize;
    // The cube root spreads low sun elevations over more of the curve: an eighth of the way up
    // (11.25 degrees) already gives s = 0.5.
    const double s = std::pow(elevation / (kSkyPi / 2.0), 1.0 / 3.0);
    const double weights[6] = {std::pow(1.0 - s, 5.0),
                               5.0 * std::pow(1.0 - s, 4.0) * s,
                               10.0 * std::pow(1.0 - s, 3.0) * s * s,
                               10.0 * std::pow(1.0 - s, 2.0) * s * s * s,
                               5.0 * (1.0 - s) * std::pow(s, 4.0),
                               std::pow(s, 5.0)};
    const auto block = [&](int albedoIndex, int turbidityIndex) {
        // With stride 9, albedo index 1, turbidity 2 and offset 3 this is 540 + 54 + 3 = 597; the
        // six control points then lie at 597, 606 and so on to 642.
        const int start = albedoBlock * albedoIndex + blockSize * (turbidityIndex - 1) + offset;
        double sum = 0.0;
        for (int j = 0; j < 6; ++j)
            sum += weights[j] * dataset[start + stride * j];
        return sum;
    };
    // Turbidity is 1 to 10 here, as createSkyModelState clamps it. For 2.25, t is 2 and r is 0.25,
    // so three quarters come from block 2 and one quarter from block 3.
    const int t = static_cast<int>(turbidity);
    const double r = turbidity - t;
    double value = (1.0 - albedo) * (1.0 - r) * block(0, t) + albedo * (1.0 - r) * block(1, t);
    // At turbidity 10 there is no next block: r is 0, and reading block 11 would run into the
    // other albedo or past the end.
    if (t < 10)
        value += (1.0 - albedo) * r * block(0, t + 1) + albedo * r * block(1, t + 1);
    return value;
}

double skyBandRadiance(const SkyModelState* state, int band, double theta, double gamma)
{
    const double* c = state->configs[band];
    // Directions below the horizon count as the horizon here, which also keeps the square root
    // below real; the 0.01 added later avoids a division by zero.
    const double cosTheta = std::max(0.0, std::cos(theta));
    const double cosGamma = std::cos(gamma);
    const double rayleigh = cosGamma * cosGamma;
    // The tables keep the zenith weight before the aerosol anisotropy.
    const double mie = (1.0 + rayleigh) / std::pow(1.0 + c[8] * c[8] - 2.0 * c[8] * cosGamma, 1.5);
    const double f = (1.0 + c[0] * std::exp(c[1] / (cosTheta + 0.01)))
                     * (c[2] + c[3] * std::exp(c[4] * gamma) + c[5] * rayleigh + c[6] * mie + c[7] * std::sqrt(cosTheta));
    return f * state->radiances[band] * state->emission_correction_factor_sky[band];
}

double skySolarPiece(const SkyModelTables& tables, const SkyModelState* state, int turbidityIndex, int band,
                     double elevation)
{
    // Pieces are narrow near the horizon and widen upwards. An elevation of pi/16 gives 45 * 0.5 =
    // 22.5, so piece 22; the minimum keeps the zenith, which gives 45, in the last piece.
    const int piece = std::min(kSkySolarPieces - 1,
                               static_cast<int>(kSkySolarPieces * std::pow(2.0 * elevation / kSkyPi, 1.0 / 3.0)));
    // The inverse of the piece formula: the elevation where the piece starts. Piece 22 starts at
    // about 0.1836 rad, so for pi/16 the cubic is evaluated at x of about 0.0128.
    const double breakPoint = std::pow(static_cast<double>(piece) / kSkySolarPieces, 3.0) * kSkyPi / 2.0;
    const double x = elevation - breakPoint;
    // Highest power first: the constant term is the last of the four.
    const double* coefficients = tables.solar[band].data() + 4 * kSkySolarPieces * turbidityIndex + 4 * piece;
    const double value = ((coefficients[0] * x + coefficients[1]) * x + coefficients[2]) * x + coefficients[3];
    return value * state->emission_correction_factor_sun[band];
}

double skySolarDisc(const SkyModelState* state, double wavelength, double elevation, double gamma)
{
    // Written as a negated range so that NaN is turned away too.
    if (!(wavelength >= 320.0 && wavelength <= 720.0))
        return 0.0;
    const std::shared_ptr<const SkyModelTables> tables = skyModelTables();
    if (!tables)
        return 0.0;
    elevation = elevation >= 0.0 ? std::min(elevation, kSkyPi / 2.0) : 0.0;

    // Table index and fraction: turbidity 2.5 gives tl = 1 and tf = 0.5, halfway between the
    // tables for 2 and 3.
    int tl = static_cast<int>(state->turbidity) - 1;
    double tf = state->turbidity - (tl + 1);
    // Turbidity 10 would need an index 10 that does not exist. Index 8 with full weight on 9 gives
    // the same value and stays inside the table.
    if (tl == 9) {
        tl = 8;
        tf = 1.0;
    }
    int wl = static_cast<int>((wavelength - 320.0) / 40.0);
    // Works on the wavelength itself because 320 is a multiple of 40: 450 nm gives band 3 (440 nm)
    // and a fraction of 0.25.
    double wf = std::fmod(wavelength, 40.0) / 40.0;
    // The same step back for 720 nm, the last band: band 9 with full weight on band 10.
    if (wl == 10) {
        wl = 9;
        wf = 1.0;
    }
    const auto p = [&](int t, int b) { return skySolarPiece(*tables, state, t, b, elevation); };
    const double direct = (1.0 - tf) * ((1.0 - wf) * p(tl, wl) + wf * p(tl, wl + 1))
                          + tf * ((1.0 - wf) * p(tl + 1, wl) + wf * p(tl + 1, wl + 1));

    const double sinRadius = std::sin(state->solar_radius);
    const double sinGamma = std::sin(gamma);
    // Cosine of the angle between the view ray and the normal of the sun's surface: 1 at the
    // centre of the disc, 0 at its edge. The clamp holds it at 0 for a larger gamma.
    const double cosine = std::sqrt(std::max(0.0, 1.0 - sinGamma * sinGamma / (sinRadius * sinRadius)));
    double darkening = 0.0;
    double power = 1.0;
    // Limb darkening as a polynomial in that cosine, lowest power first, with coefficients blended
    // between the same two bands as the radiance.
    for (int i = 0; i < kSkyLimbSize; ++i) {
        darkening += ((1.0 - wf) * tables->limb[wl][i] + wf * tables->limb[wl + 1][i]) * power;
        power *= cosine;
    }
    return direct * darkening;
}

} // namespace

// Returns null when the tables are not available or memory runs out. The state comes from malloc,
// so the caller releases it with std::free, not delete.
SkyModelState* createSkyModelState(double solarElevation, double atmosphericTurbidity, double groundAlbedo)
{
    const std::shared_ptr<const SkyModelTables> tables = skyModelTables();
    if (!tables)
        return nullptr;
    // Outside its ranges the cooking would read past the tables.
    const double elevation = solarElevation >= 0.0 ? std::min(solarElevation, kSkyPi / 2.0) : 0.0;
    // A NaN fails the comparison and takes the lower bound, as for elevation and albedo.
    const double turbidity = atmosphericTurbidity >= 1.0 ? std::min(atmosphericTurbidity, 10.0) : 1.0;
    const double albedo = groundAlbedo >= 0.0 ? std::min(groundAlbedo, 1.0) : 0.0;

    auto* state = static_cast<SkyModelState*>(std::malloc(sizeof(SkyModelState)));
    if (!state)
        return nullptr;
    state->turbidity = turbidity;
    state->solar_radius = kSkySolarRadius;
    state->albedo = albedo;
    state->elevation = elevation;
    for (int band = 0; band < kSkyBands; ++band) {
        for (int i = 0; i < 9; ++i)
            state->configs[band][i] = skyCook(tables->configuration[band], 9, i, elevation, turbidity, albedo);
        state->radiances[band] = skyCook(tables->radiance[band], 1, 0, elevation, turbidity, albedo);
        // Neutral factors: both radiance formulas multiply by them.
        state->emission_correction_factor_sky[band] = 1.0;
        state->emission_correction_factor_sun[band] = 1.0;
    }
    return state;
}

double skyModelRadiance(const SkyModelState* state, double theta, double gamma, double wavelength)
{
    if (!state || !std::isfinite(wavelength))
        return 0.0;
    const double x = (wavelength - 320.0) / 40.0;
    // Wavelengths above 280 and below 320 nm pass: x is then negative, truncates to band 0 and has
    // a negative w, so they take band 0 unchanged.
    if (x <= -1.0 || x >= kSkyBands)
        return 0.0;
    const int band = static_cast<int>(x);
    const double w = std::fmod(x, 1.0);
    if (w < 1e-6)
        return skyBandRadiance(state, band, theta, gamma);
    // 450 nm gives x = 3.25, so 0.75 of band 3 plus 0.25 of band 4. Above 720 nm there is no next
    // band and the value fades: 740 nm gets half of band 10.
    double value = (1.0 - w) * skyBandRadiance(state, band, theta, gamma);
    if (band + 1 < kSkyBands)
        value += w * skyBandRadiance(state, band + 1, theta, gamma);
    return value;
}

double skyModelSolarRadiance(const SkyModelState* state, double theta, double gamma, double wavelength)
{
    if (!state)
        return 0.0;
    // The disc takes an elevation above the horizon, theta is measured from the zenith. The disc's
    // elevation thus comes from theta, not from the one stored in the state. Outside 320 to 720 nm
    // the disc adds nothing.
    return skySolarDisc(state, wavelength, kSkyPi / 2.0 - theta, gamma)
           + skyModelRadiance(state, theta, gamma, wavelength);
}

QString skyModelDataPath()
{
    SkyModelCache& cache = skyModelCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // The path the next read would use; whether the file exists is not checked.
    return cache.path.isEmpty() ? skyDefaultDataPath() : cache.path;
}

void setSkyModelDataPath(const QString& path)
{
    SkyModelCache& cache = skyModelCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.path = path;
    // Makes the next skyModelTables call read again, even after a failure or for the same path. An
    // empty path goes back to the default one.
    cache.tried = false;
    cache.tables.reset();
}

bool checkSkyModelData(const QByteArray& json, QString* error)
{
    QString reason;
    // Uses the same parser as the real load but leaves the cache alone, so data can be tested
    // before its path is set.
    const bool ok = skyParseTables(json, reason) != nullptr;
    // On success this writes an empty string, clearing an earlier message.
    if (error)
        *error = reason;
    return ok;
}

} // namespace kvon
