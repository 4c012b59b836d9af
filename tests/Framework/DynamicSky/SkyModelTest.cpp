// The spectral sky model over the shipped coefficient file: band values and
// their blending, the sun's colour, the sky image, and a missing or damaged
// file.

#include "common/FuzzLoop.h"
#include "common/LogCapture.h"

#include <Framework/DynamicSky/SkyImage.h>
#include <Framework/DynamicSky/SkyModel.h>

#include <Oriv_Visualization/BrivoCamera.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <memory>

using kvon::SkyModelState;

namespace {

constexpr double kSkyTestPi = 3.14159265358979323846;
constexpr double kSkyTestDeg = kSkyTestPi / 180.0;

QString skyTestShippedData()
{
    return oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/Sky/hosek-wilkie-spectral.json");
}

struct SkyTestStateFree {
    void operator()(SkyModelState* state) const { std::free(state); }
};
using SkyTestState = std::unique_ptr<SkyModelState, SkyTestStateFree>;

class SkyModelTest : public ::testing::Test {
protected:
    void SetUp() override { kvon::setSkyModelDataPath(skyTestShippedData()); }
    void TearDown() override { kvon::setSkyModelDataPath(QString()); }

    static SkyTestState state(double elevationDegrees, double turbidity = 2.0, double albedo = 0.1)
    {
        return SkyTestState(kvon::createSkyModelState(elevationDegrees * kSkyTestDeg, turbidity, albedo));
    }
};

TEST_F(SkyModelTest, BandCentresAreTheBandsOwnValuesAndBetweenThemTheyBlend)
{
    const SkyTestState s = state(30.0);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->solar_radius, 0.51 * kSkyTestDeg / 2.0);
    const double theta = 60.0 * kSkyTestDeg;
    const double gamma = 45.0 * kSkyTestDeg;
    const auto radiance = [&](double lambda) { return kvon::skyModelRadiance(s.get(), theta, gamma, lambda); };

    // Band 2 (400 nm) straight from its cooked parameters; the file keeps the
    // zenith weight (index 7) before the aerosol anisotropy (index 8).
    const double* c = s->configs[2];
    const double cosTheta = std::cos(theta);
    const double cosGamma = std::cos(gamma);
    const double f = (1.0 + c[0] * std::exp(c[1] / (cosTheta + 0.01)))
                     * (c[2] + c[3] * std::exp(c[4] * gamma) + c[5] * cosGamma * cosGamma
                        + c[6] * (1.0 + cosGamma * cosGamma) / std::pow(1.0 + c[8] * c[8] - 2.0 * c[8] * cosGamma, 1.5)
                        + c[7] * std::sqrt(cosTheta));
    EXPECT_DOUBLE_EQ(radiance(400.0), f * s->radiances[2]);
    EXPECT_GT(radiance(400.0), 0.0);

    EXPECT_DOUBLE_EQ(radiance(420.0), 0.5 * radiance(400.0) + 0.5 * radiance(440.0));
    EXPECT_DOUBLE_EQ(radiance(300.0), radiance(320.0));
    EXPECT_DOUBLE_EQ(radiance(740.0), 0.5 * radiance(720.0));
    for (double outside : {280.0, 200.0, 760.0, 1000.0, std::nan("")})
        EXPECT_EQ(radiance(outside), 0.0) << outside;
}

TEST_F(SkyModelTest, TheSolarDiscAddsToTheSkyAndDarkensTowardsItsLimb)
{
    const SkyTestState s = state(45.0, 10.0, 1.0); // the table's last turbidity
    ASSERT_TRUE(s);
    EXPECT_EQ(s->turbidity, 10.0);
    const double theta = 45.0 * kSkyTestDeg;
    const double centre = kvon::skyModelSolarRadiance(s.get(), theta, 0.0, 550.0);
    const double limb = kvon::skyModelSolarRadiance(s.get(), theta, s->solar_radius * 0.99, 550.0);
    const double sky = kvon::skyModelRadiance(s.get(), theta, 0.0, 550.0);
    EXPECT_GT(centre, 100.0 * sky);
    EXPECT_GT(centre, limb);
    EXPECT_GT(limb, sky);
    EXPECT_TRUE(std::isfinite(kvon::skyModelSolarRadiance(s.get(), theta, 0.0, 720.0)));
    EXPECT_GT(kvon::skyModelSolarRadiance(s.get(), 0.0, 0.0, 720.0), 0.0); // top elevation piece
    EXPECT_EQ(kvon::skyModelSolarRadiance(s.get(), theta, 0.0, 750.0), kvon::skyModelRadiance(s.get(), theta, 0.0, 750.0));

    // Out-of-range inputs are held to the tables' ranges.
    for (const SkyTestState& odd : {state(-10.0, 0.0, -1.0), state(120.0, 50.0, 3.0)}) {
        ASSERT_TRUE(odd);
        EXPECT_TRUE(std::isfinite(kvon::skyModelSolarRadiance(odd.get(), theta, 0.0, 500.0)));
        EXPECT_TRUE(std::isfinite(kvon::skyModelSolarRadiance(odd.get(), kSkyTestPi, 0.0, 500.0)));
    }
}

TEST_F(SkyModelTest, TheSkyIsBrighterAtTheHorizonNearTheSun)
{
    const SkyTestState s = state(30.0);
    ASSERT_TRUE(s);
    // At the horizon below the sun, then opposite it.
    const double horizon = 88.0 * kSkyTestDeg;
    const double nearSun = (88.0 - 60.0) * kSkyTestDeg; // angle from the sun 30 deg up
    const double awayFromSun = 180.0 * kSkyTestDeg - nearSun;
    for (double lambda : {400.0, 550.0, 700.0})
        EXPECT_GT(kvon::skyModelRadiance(s.get(), horizon, nearSun, lambda),
                  1.1 * kvon::skyModelRadiance(s.get(), horizon, awayFromSun, lambda))
            << lambda;

    // The same in the picture: the camera looks along the horizon towards
    // the sun's azimuth, then away from it.
    const kvon::Vec3d zenith(0.0, 0.0, 1.0);
    const kvon::Vec3d sun = kvon::sunDirection(30.0, 90.0, zenith); // east
    EXPECT_NEAR(sun.x, std::cos(30.0 * kSkyTestDeg), 1e-12);
    EXPECT_NEAR(sun.z, 0.5, 1e-12);
    const auto horizonBrightness = [&](const kvon::Vec3d& look) {
        kvon::BrivoCamera camera;
        camera.setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, 0, 0), look, zenith));
        const QImage image = kvon::skyImage(camera, zenith, sun, QSize(32, 24));
        EXPECT_EQ(image.size(), QSize(32, 24));
        // The row just above the horizon (the middle of the picture).
        const QColor colour = image.pixelColor(16, 11);
        return colour.red() + colour.green() + colour.blue();
    };
    const int towards = horizonBrightness(kvon::Vec3d(1, 0, 0));
    const int away = horizonBrightness(kvon::Vec3d(-1, 0, 0));
    EXPECT_GT(towards, away + 15);

    // A clear sky is blue at the top of the picture, and darker at night.
    kvon::BrivoCamera up;
    up.setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 1), zenith));
    const QColor day = kvon::skyImage(up, zenith, sun, QSize(16, 8)).pixelColor(8, 0);
    EXPECT_GT(day.blue(), day.red());
    const QColor dusk = kvon::skyImage(up, zenith, kvon::sunDirection(-6.0, 90.0, zenith), QSize(16, 8)).pixelColor(8, 0);
    const QColor night = kvon::skyImage(up, zenith, kvon::sunDirection(-20.0, 90.0, zenith), QSize(16, 8)).pixelColor(8, 0);
    EXPECT_LT(dusk.value(), day.value());
    EXPECT_EQ(night, QColor(0, 0, 0));
    EXPECT_TRUE(kvon::skyImage(up, zenith, sun, QSize(0, 8)).isNull());
}

TEST_F(SkyModelTest, SunlightReddensAsTheSunSinks)
{
    kvon::Vec3f high;
    kvon::Vec3f low;
    kvon::Vec3f belowHorizon;
    ASSERT_TRUE(kvon::spectralSunColor(60.0, high));
    ASSERT_TRUE(kvon::spectralSunColor(5.0, low));
    ASSERT_TRUE(kvon::spectralSunColor(-0.5, belowHorizon));
    for (const kvon::Vec3f& c : {high, low, belowHorizon}) {
        EXPECT_FLOAT_EQ(std::max({c.x, c.y, c.z}), 1.0f);
        EXPECT_GE(std::min({c.x, c.y, c.z}), 0.0f);
    }
    EXPECT_FLOAT_EQ(high.x, 1.0f);
    EXPECT_GT(high.z, 0.6f); // a warm white with the sun high
    EXPECT_LT(low.z, high.z);
    EXPECT_LT(low.y, high.y);
    EXPECT_LT(belowHorizon.z, low.z);
}

TEST_F(SkyModelTest, AMissingOrDamagedFileGivesALogLineAndNoColour)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath("damaged.json");
    {
        QFile original(skyTestShippedData());
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original.readAll().left(100000)); // cut short
    }
    for (const QString& path : {dir.filePath("missing.json"), damaged}) {
        SCOPED_TRACE(path.toStdString());
        oriv::test::LogCapture log(kvon::Log::Error);
        kvon::setSkyModelDataPath(path);
        EXPECT_EQ(kvon::skyModelDataPath(), path);
        EXPECT_EQ(kvon::createSkyModelState(0.5, 2.0, 0.1), nullptr);
        EXPECT_EQ(kvon::createSkyModelState(0.5, 2.0, 0.1), nullptr);
        kvon::Vec3f colour(0.25f, 0.5f, 0.75f);
        EXPECT_FALSE(kvon::spectralSunColor(30.0, colour));
        EXPECT_EQ(colour, kvon::Vec3f(0.25f, 0.5f, 0.75f));
        kvon::BrivoCamera camera;
        camera.setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, 0, 0), kvon::Vec3d(1, 0, 0), kvon::Vec3d(0, 0, 1)));
        EXPECT_TRUE(kvon::skyImage(camera, kvon::Vec3d(0, 0, 1), kvon::Vec3d(1, 0, 1), QSize(8, 8)).isNull());
        EXPECT_EQ(kvon::skyModelRadiance(nullptr, 0.0, 0.0, 500.0), 0.0);
        // Said once, with the file, not at every frame.
        EXPECT_EQ(log.count(kvon::Log::Error, L"Sky model data not available"), 1u);
        EXPECT_TRUE(log.contains(path.toStdWString()));
    }

    // The application folder's copy is the default.
    kvon::setSkyModelDataPath(QString());
    EXPECT_TRUE(kvon::skyModelDataPath().endsWith("/Sky/hosek-wilkie-spectral.json"));

    QString why;
    EXPECT_FALSE(kvon::checkSkyModelData(R"({"bands_nm": [320, 360]})", &why));
    EXPECT_TRUE(why.contains("bands_nm"));
    QFile shipped(skyTestShippedData());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray oneWrong = shipped.readAll();
    oneWrong.replace("\"limb_darkening\": {", "\"limb_darkening\": {\"999\": [], ");
    EXPECT_TRUE(kvon::checkSkyModelData(oneWrong, &why)) << why.toStdString();
    oneWrong.replace("\"320\": [0.087657,", "\"320\": [\"0.087657\",");
    EXPECT_FALSE(kvon::checkSkyModelData(oneWrong, &why));
    EXPECT_TRUE(why.contains("limb_darkening"));
}

TEST(SkyModelFuzz, CoefficientFile)
{
    QFile shipped(skyTestShippedData());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray full = shipped.readAll();
    // Small complete-looking tables as a second seed, so that mutations also
    // reach the checks of sizes and values quickly.
    QByteArray small = R"({"bands_nm": [320, 360, 400, 440, 480, 520, 560, 600, 640, 680, 720],)"
                       R"( "sky_configuration": {"320": [1, 2]}, "sky_radiance": {}, "solar_radiance": {},)"
                       R"( "limb_darkening": {"320": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6]}})";
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"bands_nm\"", "\"sky_configuration\"", "\"sky_radiance\"", "\"solar_radiance\"",
                          "\"limb_darkening\"", "\"320\"", "\"720\"", "[", "]", "{", "}", ",", "1e308", "-0", "NaN",
                          "null", "\"x\""};
    options.maxSize = full.size() + 4096;
    // Accepted tables, whatever their numbers, must evaluate without fault.
    QTemporaryDir dir;
    const QString path = dir.filePath("tables.json");
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("sky_model_data", {full, small}, [&](const QByteArray& input) {
        QString why;
        if (!kvon::checkSkyModelData(input, &why)) {
            if (why.isEmpty())
                failure.record(input, "refused without a reason");
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(input);
        file.close();
        kvon::setSkyModelDataPath(path);
        SkyTestState s(kvon::createSkyModelState(0.3, 3.5, 0.5));
        if (!s) {
            failure.record(input, "accepted but no state");
            return;
        }
        for (double lambda : {320.0, 555.0, 720.0})
            kvon::skyModelSolarRadiance(s.get(), 0.4, 0.001, lambda);
    }, options);
    kvon::setSkyModelDataPath(QString());
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
