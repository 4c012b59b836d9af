// The model's sky files in a document view that really draws: a picture
// wrapped over the dome and a DDS cube map show their colours above the
// horizon, in the live frame and in screenshots (CTest label "display";
// run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <common/DdsCubeFile.h>
#include <common/TestSupport.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdlib>

using kvon::Vec3d;
using kvon::ViewPoint;

namespace skydrawn {

class SkyInTheDrawnView : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        skies = model->GetSkiesDataFolder();
        ASSERT_TRUE(QDir().mkpath(skies));
        // The window does not host the test's view: it is shown on its own.
        ASSERT_NO_FATAL_FAILURE(showDrawn(320, 240));
    }

    // Sets the camera (far from the model's features: only sky in view)
    // and waits for the frame that shows it.
    void look(const Vec3d& direction, const Vec3d& up)
    {
        const Vec3d eye(-50000.0, -50000.0, 20.0);
        const int before = view->renderedFrames();
        view->setViewPoint(ViewPoint(eye, eye + direction * 100.0, up));
        view->RenderLater();
        ASSERT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > before; }));
    }

    struct Sample {
        const char* where;
        Vec3d direction, up;
        double atHeight; // of the picture, from the top
        QRgb expected;
    };

    // Each sample's colour, in the live frame and in a screenshot.
    void expectSky(const std::vector<Sample>& samples)
    {
        for (const Sample& s : samples) {
            SCOPED_TRACE(s.where);
            look(s.direction, s.up);
            const QImage frame = view->grabFramebuffer();
            ASSERT_FALSE(frame.isNull());
            expectNear(frame.pixel(frame.width() / 2, int(frame.height() * s.atHeight)), s.expected, "frame");
            const std::shared_ptr<kvon::IImage> shot = view->screenShot(160, 120);
            ASSERT_NE(shot, nullptr);
            const uint8_t* pixel = shot->lineData(unsigned(120 * s.atHeight)) + 80 * 4;
            expectNear(qRgb(pixel[0], pixel[1], pixel[2]), s.expected, "screenshot");
        }
    }

    static void expectNear(QRgb actual, QRgb expected, const char* in)
    {
        const bool near = std::abs(qRed(actual) - qRed(expected)) <= 12
                          && std::abs(qGreen(actual) - qGreen(expected)) <= 12
                          && std::abs(qBlue(actual) - qBlue(expected)) <= 12;
        EXPECT_TRUE(near) << in << ": " << qRed(actual) << ", " << qGreen(actual) << ", " << qBlue(actual)
                          << " instead of " << qRed(expected) << ", " << qGreen(expected) << ", "
                          << qBlue(expected);
    }

    QString skies;
};

} // namespace skydrawn

using skydrawn::SkyInTheDrawnView;

TEST_F(SkyInTheDrawnView, APictureIsWrappedOverTheDome)
{
    // Azimuth across from north (a colour per quarter), horizon at the
    // bottom, zenith at the top (white above 67.5 degrees).
    QImage dome(64, 32, QImage::Format_RGB32);
    QPainter painter(&dome);
    const QRgb quarters[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int q = 0; q < 4; ++q)
        painter.fillRect(16 * q, 0, 16, 32, QColor(quarters[q]));
    painter.fillRect(0, 0, 64, 8, Qt::white);
    painter.end();
    ASSERT_TRUE(dome.save(skies + "/dome.png"));

    view->SetSky("dome.png", true, false);
    ASSERT_EQ(view->skyType(), kvon::api::SkyType_Texture);
    const Vec3d z(0, 0, 1);
    expectSky({
        {"north-east", Vec3d(1, 1, 0).normalized(), z, 0.3, quarters[0]},
        {"south-east", Vec3d(1, -1, 0).normalized(), z, 0.3, quarters[1]},
        {"south-west", Vec3d(-1, -1, 0).normalized(), z, 0.3, quarters[2]},
        {"north-west", Vec3d(-1, 1, 0).normalized(), z, 0.3, quarters[3]},
        {"zenith", z, Vec3d(0, 1, 0), 0.5, qRgb(255, 255, 255)},
    });
}

TEST_F(SkyInTheDrawnView, ACubeMapIsSampledByDirection)
{
    QFile file(skies + "/cube.dds");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::array<QRgb, 6> faces = oriv::test::ddsTestFaces();
    const std::string bytes = oriv::test::ddsCubeFile(oriv::test::DdsPixels::BC1, 8, faces);
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();

    view->SetSky("cube.dds", true, false);
    ASSERT_EQ(view->skyType(), kvon::api::SkyType_CubeMap);
    const Vec3d z(0, 0, 1);
    expectSky({
        {"east", Vec3d(1, 0, 0), z, 0.3, faces[0]},
        {"west", Vec3d(-1, 0, 0), z, 0.3, faces[1]},
        {"zenith", z, Vec3d(0, 1, 0), 0.5, faces[2]},
        {"north", Vec3d(0, 1, 0), z, 0.3, faces[4]},
        {"south", Vec3d(0, -1, 0), z, 0.3, faces[5]},
    });
}
