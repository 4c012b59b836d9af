// A plug-in for the view's end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. Inside the real
// program it opens the model named by ORIV_E2E_VIEW_MODEL once the
// application is up, waits until the view has drawn the model's tiles, saves
// the view's screenshot (view.png) and the live frame (live.png) into
// ORIV_E2E_VIEW_OUT with the pixel counts of the class colours
// (counts.txt), and ends the program. Without the variables it does nothing.

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QTimer>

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
    QString model;
    QString out;
    QElapsedTimer clock;
    bool opened = false;
    int settledPolls = 0;
    uint64_t lastScene = 0;
    QTimer* timer = nullptr; // the application's child
};

ShotState& shotState()
{
    static ShotState state;
    return state;
}

void shotFinish(int code, const QString& message)
{
    ShotState& s = shotState();
    s.timer->stop();
    QFile status(QDir(s.out).filePath(QStringLiteral("status.txt")));
    if (status.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QTextStream(&status) << (code == 0 ? "ok " : "failed ") << message << "\n";
    KVON_LOG(code == 0 ? kvon::Log::Info : kvon::Log::Error, "e2e view shot: " << message.toStdWString());
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        QTimer::singleShot(0, app, [app] { app->AppExit(); });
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

// Pixels nearest each class colour (within a tolerance), by name.
std::map<QString, int> shotCountColours(const QImage& image)
{
    using kvon::TileMeshGenerator;
    const std::map<QString, kvon::Color> colours = {
        {QStringLiteral("ground"), TileMeshGenerator::GroundColor()},
        {QStringLiteral("terrain"), TileMeshGenerator::ClassColor(102)},
        {QStringLiteral("building"), TileMeshGenerator::ClassColor(208)},
        {QStringLiteral("road"), TileMeshGenerator::ClassColor(205)},
        {QStringLiteral("pipe"), TileMeshGenerator::ClassColor(209)},
        {QStringLiteral("structure"), TileMeshGenerator::ClassColor(210)},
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

void shotPoll()
{
    ShotState& s = shotState();
    if (s.clock.elapsed() > kGiveUpMs)
        return shotFinish(1, QStringLiteral("timed out"));
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (!app || !app->isInitialized())
        return;
    if (!s.opened) {
        s.opened = true;
        if (!app->OpenDocument(s.model, false, false, false, nullptr))
            return shotFinish(1, QStringLiteral("the model did not open"));
        return;
    }
    kvon::KvonView* view = app->ActiveDocumentView();
    kvon::BrivoGraphicsContext* gc = view ? view->GetGC() : nullptr;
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
    const QDir out(s.out);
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
    shotFinish(0, QStringLiteral("saved"));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    if (phase != kvon::KvonApplication::PluginLoad)
        return 0;
    ShotState& s = shotState();
    s.model = QString::fromLocal8Bit(qgetenv("ORIV_E2E_VIEW_MODEL"));
    s.out = QString::fromLocal8Bit(qgetenv("ORIV_E2E_VIEW_OUT"));
    if (s.model.isEmpty() || s.out.isEmpty() || s.timer)
        return 0;
    s.clock.start();
    s.timer = new QTimer(QCoreApplication::instance());
    QObject::connect(s.timer, &QTimer::timeout, &shotPoll);
    s.timer->start(100);
    return 0;
}
