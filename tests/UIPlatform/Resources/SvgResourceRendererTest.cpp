#include <UIPlatform/Resources/SvgResourceRenderer.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <Oriv_Image/IImage.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kvon {
namespace {

using SvgSettings = IResourceRenderer::Settings;
using SvgColor = IResourceRenderer::Color;

// Its render, which Render reaches only through the registry, called directly.
class SvgRendererUnderTest : public SvgResourceRenderer {
public:
    using SvgResourceRenderer::SvgResourceRenderer;
    using SvgResourceRenderer::render;
};

QByteArray svgRect(int width, int height, const char* fill)
{
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                   "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(fill)
        .toUtf8();
}

std::vector<int> svgPixel(const IImage& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = image.lineData(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class SvgResourceRendererTest : public ::testing::Test {
protected:
    static constexpr const char* kType = "svg-under-test";

    void SetUp() override
    {
        oriv::test::app();
        ASSERT_TRUE(resources.isValid());
        write("ui/icons/svg/box.svg", svgRect(16, 24, "#ff0000"));
        write("ui/icons/svg/icon_not_found.svg", svgRect(10, 10, "#0000ff"));
        write("ui/icons/svg/plain.icon", svgRect(8, 8, "#00ff00"));
        write("ui/icons/svg/nested/arrow.svg", svgRect(12, 12, "#00ff00"));
        write("ui/icons/svg/broken.svg", "this is no svg");
        // Beside the icon folder: reachable only through names that leave it.
        write("ui/icons/secret.svg", svgRect(20, 20, "#ff00ff"));
        // Left half opaque green, top right quarter half transparent green.
        write("ui/icons/svg/shape.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
              "<rect width=\"8\" height=\"16\" fill=\"#00ff00\"/>"
              "<rect x=\"8\" width=\"8\" height=\"8\" fill=\"#00ff00\" fill-opacity=\"0.5\"/></svg>");

        handle = IResourceRenderer::Register(
            IResourceRenderer::RegisterParameters{kType, std::string(), "icon_not_found.svg", SvgSettings()},
            std::make_shared<SvgResourceRenderer>(resources.path().toStdWString()));
        ASSERT_TRUE(handle);
    }
    void TearDown() override { IResourceRenderer::Unregister(handle, true); }

    void write(const QString& name, const QByteArray& content)
    {
        const QString path = resources.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    static std::unique_ptr<IImage> render(const std::string& name, bool useFallback, SvgSettings settings = SvgSettings())
    {
        return IResourceRenderer::Render(kType, name, settings, useFallback);
    }

    QTemporaryDir resources;
    IResourceRenderer::Handle handle = nullptr;
};

TEST_F(SvgResourceRendererTest, NamesAreLookedUpInTheIconFolder)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::vector<int> colour;
    };
    const Case cases[] = {
        {"box", 16, 24, {255, 0, 0, 255}},          // ".svg" appended
        {"box.svg", 16, 24, {255, 0, 0, 255}},      // taken as it is
        {"plain.icon", 8, 8, {0, 255, 0, 255}},     // another extension, unchanged
        {"nested/arrow", 12, 12, {0, 255, 0, 255}}, // inside a sub-folder
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IImage> image = render(c.name, false);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->format(), IImage::RGBA8);
        EXPECT_EQ(image->width(), c.width) << c.name;
        EXPECT_EQ(image->height(), c.height) << c.name;
        EXPECT_EQ(svgPixel(*image, c.width / 2, c.height / 2), c.colour) << c.name;
    }
    // "plain" is looked for as "plain.svg".
    EXPECT_FALSE(render("plain", false));
}

TEST_F(SvgResourceRendererTest, MissingIconRendersTheFallbackOnlyWhenAsked)
{
    for (const char* name : {"missing", "missing.svg", "nested", ""}) {
        EXPECT_FALSE(render(name, false)) << name;
        const std::unique_ptr<IImage> fallback = render(name, true);
        ASSERT_TRUE(fallback) << name;
        EXPECT_EQ(fallback->width(), 10u);
        EXPECT_EQ(svgPixel(*fallback, 5, 5), (std::vector<int>{0, 0, 255, 255})) << name;
    }
}

TEST_F(SvgResourceRendererTest, InvalidSvgIsLoggedAndRendersNothing)
{
    oriv::test::LogCapture log(Log::Error);
    EXPECT_FALSE(render("broken", true));
    const std::wstring path = resources.filePath("ui/icons/svg/broken.svg").toStdWString();
    EXPECT_TRUE(log.contains(L"Failed to load svg resource: " + path));
}

TEST_F(SvgResourceRendererTest, NamesThatLeaveTheIconFolderAreRefused)
{
    const std::string absolute = resources.filePath("ui/icons/secret.svg").toStdString();
    for (const std::string& name : {std::string("../secret"), std::string("../secret.svg"),
                                    std::string("nested/../../secret"), std::string("..\\secret"), absolute}) {
        oriv::test::LogCapture log(Log::Warning);
        EXPECT_FALSE(render(name, false)) << name;
        EXPECT_TRUE(log.contains(L"Refused icon name outside the icon folder: ")) << name;
        // With the fallback asked for, the fallback and never the file.
        const std::unique_ptr<IImage> image = render(name, true);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(svgPixel(*image, 5, 5), (std::vector<int>{0, 0, 255, 255})) << name;
    }
}

TEST_F(SvgResourceRendererTest, SizeAndSupersampling)
{
    SvgSettings settings;
    settings.width = 32; // the height stays the icon's own: no aspect ratio kept
    std::unique_ptr<IImage> image = render("box", false, settings);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 32u);
    EXPECT_EQ(image->height(), 24u);

    settings.width = 16;
    settings.height = 16;
    settings.supersampleX = 2;
    settings.supersampleY = 2;
    SvgRendererUnderTest direct(resources.path().toStdWString());
    image = direct.render(std::string(), "box", "icon_not_found.svg", settings, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 32u);
    EXPECT_EQ(image->height(), 32u);
    image = render("box", false, settings);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 16u);
    EXPECT_EQ(image->height(), 16u);
    EXPECT_EQ(svgPixel(*image, 15, 15), (std::vector<int>{255, 0, 0, 255}));

    // Factors of 0 count as 1.
    settings.supersampleX = 0;
    settings.supersampleY = 0;
    image = direct.render(std::string(), "box", "icon_not_found.svg", settings, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 16u);
}

TEST_F(SvgResourceRendererTest, TintToRedAndBlendOverWhite)
{
    const std::unique_ptr<IImage> plain = render("shape", false);
    ASSERT_TRUE(plain);
    ASSERT_EQ(svgPixel(*plain, 2, 2), (std::vector<int>{0, 255, 0, 255}));
    const int half = svgPixel(*plain, 12, 2)[3];
    EXPECT_NEAR(half, 128, 1);
    ASSERT_EQ(svgPixel(*plain, 12, 12)[3], 0);

    SvgSettings red;
    red.multiply = SvgColor{0, 0, 0, 255};
    red.add = SvgColor{255, 0, 0, 0};
    const std::unique_ptr<IImage> tinted = render("shape", false, red);
    ASSERT_TRUE(tinted);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            const int alpha = svgPixel(*plain, x, y)[3];
            if (alpha > 0) {
                EXPECT_EQ(svgPixel(*tinted, x, y), (std::vector<int>{255, 0, 0, alpha})) << x << ", " << y;
            }
        }

    SvgSettings white;
    white.background = SvgColor{255, 255, 255, 255};
    const std::unique_ptr<IImage> blended = render("shape", false, white);
    ASSERT_TRUE(blended);
    EXPECT_EQ(svgPixel(*blended, 12, 12), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(svgPixel(*blended, 2, 2), (std::vector<int>{0, 255, 0, 255}));
    const std::vector<int> over = svgPixel(*blended, 12, 2);
    EXPECT_EQ(over[3], 255);
    EXPECT_NEAR(over[0], 127, 1);
    EXPECT_NEAR(over[1], 255, 1);
    EXPECT_NEAR(over[2], 127, 1);
}

TEST_F(SvgResourceRendererTest, RendersOnSeveralThreadsAtOnce)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 20; ++i) {
                SvgSettings settings;
                settings.width = 4 + t * 4 + i % 3;
                settings.height = 6 + i;
                const std::unique_ptr<IImage> image = render(i % 2 ? "box" : "nested/arrow", false, settings);
                const std::vector<int> colour = i % 2 ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{0, 255, 0, 255};
                if (!image || image->width() != std::uint32_t(settings.width)
                    || image->height() != std::uint32_t(settings.height)
                    || svgPixel(*image, image->width() / 2, image->height() / 2) != colour)
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace kvon
