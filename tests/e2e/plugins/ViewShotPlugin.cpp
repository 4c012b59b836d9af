// A plug-in for the view's end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. Inside the real
// program it opens the model named by ORIV_E2E_VIEW_MODEL once the
// application is up, switches the dynamic sky on as a user would, waits
// until the view has drawn the model's tiles, saves the view's screenshot
// (view.png) and the live frame (live.png) into ORIV_E2E_VIEW_OUT with the
// pixel counts of the class colours (counts.txt); then turns the camera
// level as a user does, with a click on a side face of the view's cube
// (the next one while the sun is not on the right), and saves that
// screenshot (skyview.png) and live frame (skylive.png) with the colours of
// the sky above the horizon (sky.txt), and ends the program. Without the
// variables it does nothing.

#include "E2eFlow.h"
#include "E2eNadrix.h"

#include <Framework/DynamicSky/SkyImage.h>
#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kShotWidth = 800;
constexpr int kShotHeight = 600;
constexpr qint64 kGiveUpMs = 150000;

struct ShotState {
    bool opened = false;
    bool skyShown = false;
    int skyFrames = -1; // the frames drawn when the camera turned level
    int face = -1;      // the cube's side faces tried (kShotSideFaces, round)
    QElapsedTimer clicked;
    int settledPolls = 0;
    uint64_t lastScene = 0;
};

ShotState& shotState()
{
    static ShotState state;
    return state;
}

oriv::e2e::Flow& shotFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The status line, then the program ends either way.
void shotFinish(int code, const QString& message)
{
    shotFlow().finish(code == 0, message);
    if (code == 0)
        oriv::e2e::quit();
}

// How far a pixel is from a colour drawn with some lighting: the residual
// after scaling the colour to the pixel (lit surfaces are darker copies).
double shotColourDistance(QRgb pixel, const kvon::Color& colour)
{
    const double p[3] = {double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel))};
    const double c[3] = {double(colour.r), double(colour.g), double(colour.b)};
    const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    const double scale = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / cc;
    if (scale < 0.35 || scale > 1.15)
        return 1e9;
    double residual = 0.0;
    for (int i = 0; i < 3; ++i)
        residual += (p[i] - scale * c[i]) * (p[i] - scale * c[i]);
    return std::sqrt(residual);
}

// The sky above the horizon (the middle row of a level camera), with a
// margin: its mean colour, the brightness of its top rows and of the rows
// just above the horizon, and of its left and right halves.
QString shotSkyStatistics(const QString& which, const QImage& image)
{
    const int horizon = image.height() / 2 - 20;
    const int band = image.height() / 8;
    double sum[3] = {0, 0, 0}, top = 0, low = 0, left = 0, right = 0;
    int n = 0, nTop = 0, nLow = 0, nLeft = 0, nRight = 0;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double lum = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            ++n;
            if (y < band) {
                top += lum;
                ++nTop;
            } else if (y >= horizon - band) {
                low += lum;
                ++nLow;
            }
            (x < image.width() / 2 ? left : right) += lum;
            ++(x < image.width() / 2 ? nLeft : nRight);
        }
    const auto mean = [](double total, int count) { return count ? int(std::lround(total / count)) : 0; };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
        .arg(which)
        .arg(mean(sum[0], n))
        .arg(mean(sum[1], n))
        .arg(mean(sum[2], n))
        .arg(mean(top, nTop))
        .arg(mean(low, nLow))
        .arg(mean(left, nLeft))
        .arg(mean(right, nRight));
}

QImage shotToImage(const kvon::IImage& shot)
{
    QImage image(int(shot.width()), int(shot.height()), QImage::Format_RGBA8888);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(image.scanLine(row), shot.lineData(uint32_t(row)), size_t(image.width()) * 4);
    return image;
}

// The cube's side faces, each beside the one before: a click on one turns
// the camera level.
constexpr int kShotSideFaces[4] = {0, 4, 1, 5};

// Towards the sun, level; east without a sun.
kvon::Vec3d shotToSun(kvon::KvonView& view)
{
    kvon::SunShadow* sun = view.getSunParams();
    kvon::Vec3d toSun = sun ? kvon::sunDirection(sun->altitude(), sun->azimuth(), kvon::Vec3d(0.0, 0.0, 1.0))
                            : kvon::Vec3d(1, 0, 0);
    toSun.z = 0.0;
    return toSun.lengthSquared() > 1e-12 ? toSun.normalized() : kvon::Vec3d(1, 0, 0);
}

// Pixels nearest each class colour (within a tolerance), by name.
std::map<QString, int> shotCountColours(const QImage& image)
{
    using kvon::TileMeshGenerator;
    const std::map<QString, kvon::Color> colours = {
        {QStringLiteral("ground"), TileMeshGenerator::GroundColor()},
        {QStringLiteral("terrain"), TileMeshGenerator::ClassColor(kvon::ClassType_TerrainSurface)},
        {QStringLiteral("building"), TileMeshGenerator::ClassColor(kvon::ClassType_Building)},
        {QStringLiteral("road"), TileMeshGenerator::ClassColor(kvon::ClassType_Road)},
        {QStringLiteral("pipe"), TileMeshGenerator::ClassColor(kvon::ClassType_Pipeline)},
        {QStringLiteral("structure"), TileMeshGenerator::ClassColor(kvon::ClassType_PipeConnector)},
    };
    std::map<QString, int> counts;
    for (const auto& c : colours)
        counts[c.first] = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QString best;
            double bestDistance = 14.0;
            for (const auto& c : colours) {
                const double d = shotColourDistance(pixel, c.second);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = c.first;
                }
            }
            if (!best.isEmpty())
                ++counts[best];
        }
    counts[QStringLiteral("total")] = image.width() * image.height();
    return counts;
}

void shotSky(kvon::KvonView& view);
void shotTurnLevel(kvon::KvonView& view);

void shotPoll()
{
    ShotState& s = shotState();
    if (shotFlow().elapsed() > kGiveUpMs) {
        kvon::KvonApplication* app = kvon::KvonApplication::Instance();
        const kvon::KvonView* view = app ? app->ActiveDocumentView() : nullptr;
        return shotFinish(1, QStringLiteral("timed out (frames drawn %1, waiting for %2, animation paused %3)")
                                 .arg(view ? view->renderedFrames() : -1)
                                 .arg(s.skyFrames)
                                 .arg(kvon::BrivoView::pauseAnimationCount()));
    }
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (!app || !app->isInitialized())
        return;
    if (!s.opened) {
        s.opened = true;
        if (!app->OpenDocument(shotFlow().model, false, false, false, nullptr))
            return shotFinish(1, QStringLiteral("the model did not open"));
        return;
    }
    kvon::KvonView* view = app->ActiveDocumentView();
    kvon::BrivoGraphicsContext* gc = view ? view->GetGC() : nullptr;
    if (view && !s.skyShown) {
        // What the sun and sky settings do when the user picks the dynamic sky.
        s.skyShown = true;
        view->SetSky(QString(), false, true);
        if (!view->dynamicSkyActive())
            return shotFinish(1, QStringLiteral("the dynamic sky did not come on"));
    }
    if (s.skyFrames >= 0)
        return shotSky(*view);
    if (s.face >= 0)
        return shotTurnLevel(*view);
    if (!gc || gc->loadedTileSets().empty() || gc->pendingTileMeshes() > 0 || gc->renderList()->isEmpty())
        return;
    // Settled: the scene kept its number for a few polls.
    const uint64_t scene = gc->getSceneTransactionNumber();
    s.settledPolls = scene == s.lastScene ? s.settledPolls + 1 : 0;
    s.lastScene = scene;
    if (s.settledPolls < 3)
        return;
    // The view fits its camera to the model when the model opens.
    if (!gc->camera()->hasView())
        return shotFinish(1, QStringLiteral("the view has no camera"));
    if (view->framesDrawn() < 1 || view->renderedFrames() < 1)
        return;

    const std::shared_ptr<kvon::IImage> shot = view->screenShot(kShotWidth, kShotHeight);
    if (!shot || shot->format() != kvon::IImage::RGBA8)
        return shotFinish(1, QStringLiteral("the view gave no screenshot"));
    QImage image(kShotWidth, kShotHeight, QImage::Format_RGBA8888);
    for (int row = 0; row < kShotHeight; ++row)
        std::memcpy(image.scanLine(row), shot->lineData(uint32_t(row)), size_t(kShotWidth) * 4);
    const QDir out(shotFlow().out);
    if (!image.save(out.filePath(QStringLiteral("view.png"))))
        return shotFinish(1, QStringLiteral("view.png not written"));
    const QImage live = view->grabFramebuffer();
    if (live.isNull() || !live.save(out.filePath(QStringLiteral("live.png"))))
        return shotFinish(1, QStringLiteral("the live frame could not be read"));

    QFile counts(out.filePath(QStringLiteral("counts.txt")));
    if (!counts.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return shotFinish(1, QStringLiteral("counts.txt not written"));
    QTextStream stream(&counts);
    for (const auto& c : shotCountColours(image))
        stream << "view " << c.first << " " << c.second << "\n";
    for (const auto& c : shotCountColours(live))
        stream << "live " << c.first << " " << c.second << "\n";
    stream.flush();

    // The sky: the camera turns level as a user turns it.
    shotTurnLevel(*view);
}

// A click on the cube's next side face; once its move ended, the camera
// looks level and the sun is on its right, or the next face is clicked.
void shotTurnLevel(kvon::KvonView& view)
{
    ShotState& s = shotState();
    if (s.face >= 0) {
        if (oriv::e2e::nadrixMoveRunning(view) || s.clicked.elapsed() < 300)
            return;
        const kvon::ViewPoint vp = view.GetGC()->camera()->viewPoint();
        const kvon::Vec3d look = (vp.target - vp.eye).normalized();
        const kvon::Vec3d right = kvon::cross(look, kvon::Vec3d(0.0, 0.0, 1.0));
        const kvon::Vec3d toSun = shotToSun(view);
        const bool level = std::abs(look.z) < 1e-3;
        shotFlow().note(QStringLiteral("face %1 look %2 %3 %4 sun %5 %6")
                            .arg(kShotSideFaces[s.face % 4])
                            .arg(look.x, 0, 'f', 3)
                            .arg(look.y, 0, 'f', 3)
                            .arg(look.z, 0, 'f', 3)
                            .arg(toSun.x, 0, 'f', 3)
                            .arg(toSun.y, 0, 'f', 3));
        if (level && kvon::dot(right, toSun) > 0.3 && kvon::dot(look, toSun) > -0.5) {
            // The pointer leaves the cube for the view, as the user's hand does.
            oriv::e2e::windowMouse(view, "move", Qt::NoButton, QPoint(view.width() / 2, view.height() / 2));
            view.postUpdate();
            s.skyFrames = view.renderedFrames();
            return;
        }
    }
    // The face behind the cube shows again once a face beside it was clicked.
    for (int tries = 0; tries < 4; ++tries) {
        if (++s.face >= 8)
            return shotFinish(1, QStringLiteral("no side face of the view's cube turned the camera level with the "
                                                "sun on its right"));
        if (oriv::e2e::clickNadrixRegion(view, kShotSideFaces[s.face % 4])) {
            s.clicked.start();
            return;
        }
    }
    shotFinish(1, QStringLiteral("the view's cube shows none of its side faces"));
}

void shotSky(kvon::KvonView& view)
{
    ShotState& s = shotState();
    // The next frame the loop draws shows the new camera and its sky.
    if (view.renderedFrames() < s.skyFrames + 1)
        return;
    const QDir out(shotFlow().out);
    const std::shared_ptr<kvon::IImage> shot = view.screenShot(kShotWidth, kShotHeight);
    if (!shot || shot->format() != kvon::IImage::RGBA8)
        return shotFinish(1, QStringLiteral("the view gave no sky screenshot"));
    const QImage image = shotToImage(*shot);
    const QImage live = view.grabFramebuffer();
    if (!image.save(out.filePath(QStringLiteral("skyview.png"))) || live.isNull()
        || !live.save(out.filePath(QStringLiteral("skylive.png"))))
        return shotFinish(1, QStringLiteral("the sky pictures were not written"));
    QFile sky(out.filePath(QStringLiteral("sky.txt")));
    if (!sky.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return shotFinish(1, QStringLiteral("sky.txt not written"));
    QTextStream(&sky) << shotSkyStatistics(QStringLiteral("view"), image)
                      << shotSkyStatistics(QStringLiteral("live"), live);
    shotFinish(0, QStringLiteral("saved"));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = shotFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_VIEW_MODEL", "ORIV_E2E_VIEW_OUT"))
        return 0;
    flow.logName = QStringLiteral("view shot");
    flow.start(100, &shotPoll);
    return 0;
}
