/*
 * Checks the IResourceRenderer registry: finding a renderer by type, handing it the effective
 * settings, scaling and tinting what it draws, and removing it while another thread is drawing.
 * RecordingRenderer answers at once and keeps a list of its calls, while BlockingRenderer stays
 * inside render until told to go on, so the thread tests can catch a render in progress. The
 * registry is shared by the whole process, so the tests use different type names and unregister
 * what they registered.
 */
#include <UIPlatform/Resources/IResourceRenderer.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kvon {
namespace {

using RrSettings = IResourceRenderer::Settings;
using RrColor = IResourceRenderer::Color;

// Returns the four bytes of a pixel as ints, so that a failed comparison prints numbers instead of
// characters. The image must be RGBA8, at 4 bytes a pixel, and x and y must lie inside it.
std::vector<int> rrPixel(const IImage& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = image.lineData(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::unique_ptr<IImage> rrFilledImage(std::uint32_t width, std::uint32_t height, RrColor colour)
{
    std::unique_ptr<IImage> image = ImageUtil::CreateImage(width, height, IImage::RGBA8);
    // Each row is fetched through lineData, so nothing here assumes that rows follow each other
    // without padding.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = image->lineData(y) + x * 4;
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    return image;
}

// Draws a plain image of the requested (supersampled) size and remembers
// what it was asked. "missing" exists only as the fallback.
class RecordingRenderer : public IResourceRenderer {
public:
    explicit RecordingRenderer(RrColor colour) : m_colour(colour) {}

    // The strings and settings are copied, because render gets them only by reference and the
    // tests look at them after Render has returned.
    struct Call {
        std::string rendererData, name, fallbackName;
        RrSettings settings;
        bool useFallback = false;
    };
    // Filled without a lock, so a test has to call Render and read this list on the same thread.
    std::vector<Call> calls;

protected:
    std::unique_ptr<IImage> render(const std::string& rendererData, const std::string& name,
                                   const std::string& fallbackName, const RrSettings& settings,
                                   bool useFallback) override
    {
        // Recorded before any way out, so a call that throws or returns nothing is listed too.
        calls.push_back({rendererData, name, fallbackName, settings, useFallback});
        if (name == "throws")
            throw std::runtime_error("broken resource");
        if (name == "missing" && !useFallback)
            return nullptr;
        // A size of 0 becomes 4 and a factor below 1 becomes 1. Width 8 with factor 2 gives an
        // image 16 pixels wide, which Render then has to scale down.
        const std::uint32_t w = std::uint32_t(settings.width ? settings.width : 4) * std::max(1, int(settings.supersampleX));
        const std::uint32_t h = std::uint32_t(settings.height ? settings.height : 4) * std::max(1, int(settings.supersampleY));
        std::unique_ptr<IImage> image = rrFilledImage(w, h, m_colour);
        // A checkerboard of opaque and transparent pixels: downscaling by 2 x 2
        // gives half alpha everywhere.
        if (name == "checker")
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x)
                    image->lineData(y)[x * 4 + 3] = (x + y) % 2 ? 0 : 255;
        return image;
    }

private:
    RrColor m_colour;
};

// Holds its render until released, to show that Unregister waits.
class BlockingRenderer : public IResourceRenderer {
public:
    // The flag is checked before waiting, so this returns at once if render has already been
    // entered and its notification has passed.
    void waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        // Both sides wait on the same condition variable, each with its own flag, so a wake-up
        // meant for the other side does no harm.
        m_condition.notify_all();
    }

protected:
    std::unique_ptr<IImage> render(const std::string&, const std::string&, const std::string&, const RrSettings&,
                                   bool) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_condition.notify_all();
        // Waiting gives up the mutex, which lets release take it. The flag is never set back, so a
        // further render would pass straight through.
        m_condition.wait(lock, [this] { return m_released; });
        return rrFilledImage(2, 2, RrColor{1, 2, 3, 255});
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    // Both flags are read and written only with m_mutex held.
    bool m_entered = false;
    bool m_released = false;
};

// The data string is built from the type, so a test can tell which entry a call went through. The
// fallback name is the one that RecordingRenderer refuses unless useFallback is set.
IResourceRenderer::RegisterParameters rrParameters(const std::string& type, RrSettings defaults = RrSettings())
{
    return IResourceRenderer::RegisterParameters{type, "data of " + type, "missing", defaults};
}

TEST(IResourceRendererTest, UnknownTypeRendersNothingAndHasDefaultSettings)
{
    // Asking for the fallback doesn't help here: without an entry there is no renderer to draw it.
    EXPECT_FALSE(IResourceRenderer::Render("rr-never-registered", "icon", true));
    const RrSettings settings = IResourceRenderer::GetDefaultSettings("rr-never-registered");
    EXPECT_EQ(settings.width, 0);
    EXPECT_EQ(settings.supersampleX, 1);
    // These defaults are neutral: multiplying by 255 keeps a channel, and a fully transparent
    // background adds nothing.
    EXPECT_EQ(settings.multiply, (RrColor{255, 255, 255, 255}));
    EXPECT_EQ(settings.background, (RrColor{0, 0, 0, 0}));
}

TEST(IResourceRendererTest, RendererGetsItsEntryAndTheEffectiveSettings)
{
    auto renderer = std::make_shared<RecordingRenderer>(RrColor{0, 0, 255, 255});
    RrSettings defaults;
    // The two sizes differ from each other and from the renderer's own 4, so swapped or ignored
    // defaults would show in the image.
    defaults.width = 6;
    defaults.height = 3;
    const auto handle = IResourceRenderer::Register(rrParameters("rr-entry", defaults), renderer);
    ASSERT_TRUE(handle);
    EXPECT_EQ(IResourceRenderer::GetDefaultSettings("rr-entry").width, 6);

    // Defaults when no settings are given.
    std::unique_ptr<IImage> image = IResourceRenderer::Render("rr-entry", "icon", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 6u);
    EXPECT_EQ(image->height(), 3u);
    ASSERT_EQ(renderer->calls.size(), 1u);
    EXPECT_EQ(renderer->calls[0].rendererData, "data of rr-entry");
    EXPECT_EQ(renderer->calls[0].name, "icon");
    EXPECT_EQ(renderer->calls[0].fallbackName, "missing");
    EXPECT_TRUE(renderer->calls[0].useFallback);

    // The caller's settings otherwise; the null pointer means the defaults.
    RrSettings mine;
    mine.width = 2;
    mine.height = 5;
    image = IResourceRenderer::Render("rr-entry", "icon", mine, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 2u);
    EXPECT_EQ(image->height(), 5u);
    // Index 1 is the second Render; a failed or repeated call before it would shift the list.
    EXPECT_FALSE(renderer->calls[1].useFallback);
    image = IResourceRenderer::Render("rr-entry", "icon", nullptr, false);
    EXPECT_EQ(image->width(), 6u);

    // Nothing from the renderer is nothing from Render; an exception too.
    EXPECT_FALSE(IResourceRenderer::Render("rr-entry", "missing", false));
    // The capture has to be in place before the throwing call. Render catches the exception, logs
    // its text as an error and returns nothing.
    oriv::test::LogCapture log(Log::Error);
    EXPECT_FALSE(IResourceRenderer::Render("rr-entry", "throws", false));
    EXPECT_TRUE(log.contains(L"broken resource"));

    // From here on the type answers just like one that was never registered, with a width of 0
    // instead of 6.
    IResourceRenderer::Unregister(handle, true);
    EXPECT_FALSE(IResourceRenderer::Render("rr-entry", "icon", true));
    EXPECT_EQ(IResourceRenderer::GetDefaultSettings("rr-entry").width, 0);
}

TEST(IResourceRendererTest, NullRendererIsNotRegistered)
{
    // The refused call returns an empty handle and leaves no entry behind, so there is nothing to
    // unregister.
    EXPECT_FALSE(IResourceRenderer::Register(rrParameters("rr-null"), nullptr));
    EXPECT_FALSE(IResourceRenderer::Render("rr-null", "icon", true));
}

TEST(IResourceRendererTest, OneHandleForSeveralTypes)
{
    auto renderer = std::make_shared<RecordingRenderer>(RrColor{9, 9, 9, 255});
    // Both entries share one renderer and one handle. The second call's data string shows that
    // each type still keeps its own parameters.
    const auto handle = IResourceRenderer::Register({rrParameters("rr-multi-a"), rrParameters("rr-multi-b")}, renderer);
    EXPECT_TRUE(IResourceRenderer::Render("rr-multi-a", "x", false));
    EXPECT_TRUE(IResourceRenderer::Render("rr-multi-b", "x", false));
    ASSERT_EQ(renderer->calls.size(), 2u);
    EXPECT_EQ(renderer->calls[1].rendererData, "data of rr-multi-b");

    IResourceRenderer::Unregister(handle, true);
    EXPECT_FALSE(IResourceRenderer::Render("rr-multi-a", "x", false));
    EXPECT_FALSE(IResourceRenderer::Render("rr-multi-b", "x", false));
    // The registry let go of the renderer.
    EXPECT_EQ(renderer.use_count(), 1);
}

TEST(IResourceRendererTest, LaterRegistrationReplacesAndItsUnregisterLeavesNone)
{
    auto first = std::make_shared<RecordingRenderer>(RrColor{255, 0, 0, 255});
    auto second = std::make_shared<RecordingRenderer>(RrColor{0, 255, 0, 255});
    const auto firstHandle = IResourceRenderer::Register(rrParameters("rr-replace"), first);
    const auto secondHandle = IResourceRenderer::Register(rrParameters("rr-replace"), second);
    ASSERT_NE(firstHandle, secondHandle);

    const std::unique_ptr<IImage> image = IResourceRenderer::Render("rr-replace", "x", false);
    ASSERT_TRUE(image);
    // The renderers differ only in colour: green means that the second one drew.
    EXPECT_EQ(rrPixel(*image, 0, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(first.use_count(), 1); // the replaced entry is gone

    // Removing the replacement doesn't bring the first renderer back.
    IResourceRenderer::Unregister(secondHandle, true);
    EXPECT_FALSE(IResourceRenderer::Render("rr-replace", "x", false));
    // The first handle's entries went with the replacement: nothing to wait for.
    IResourceRenderer::Unregister(firstHandle, true);
    // Repeating the call with a handle that has no entries left must return as well, even though
    // it asks to wait.
    IResourceRenderer::Unregister(firstHandle, true);
}

TEST(IResourceRendererTest, SupersampledRenderIsScaledDownAndTinted)
{
    auto renderer = std::make_shared<RecordingRenderer>(RrColor{0, 0, 255, 255});
    const auto handle = IResourceRenderer::Register(rrParameters("rr-super"), renderer);

    RrSettings settings;
    settings.width = 8;
    settings.height = 6;
    settings.supersampleX = 2;
    settings.supersampleY = 2;
    std::unique_ptr<IImage> image = IResourceRenderer::Render("rr-super", "checker", settings, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(renderer->calls.back().settings.supersampleX, 2); // drawn at 16 x 12
    EXPECT_EQ(image->width(), 8u);
    EXPECT_EQ(image->height(), 6u);
    // Each 2 x 2 block has two opaque and two transparent pixels, so alpha is 510 / 4 = 127.5,
    // rounded to 128. Blue stays at 255, since the transparent pixels carry the same colour.
    EXPECT_EQ(rrPixel(*image, 3, 2), (std::vector<int>{0, 0, 255, 128}));

    // A factor of 0 counts as 1; the tint follows the downscale.
    settings.supersampleX = 0;
    settings.supersampleY = 1;
    settings.background = RrColor{255, 255, 255, 255};
    image = IResourceRenderer::Render("rr-super", "icon", settings, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 8u);
    EXPECT_EQ(rrPixel(*image, 0, 0), (std::vector<int>{0, 0, 255, 255}));
    image = IResourceRenderer::Render("rr-super", "checker", settings, false);
    // At (1, 0) the checkerboard is transparent, because 1 + 0 is odd, so only the white
    // background is left. The opaque pixel before it hid the background completely.
    EXPECT_EQ(rrPixel(*image, 1, 0), (std::vector<int>{255, 255, 255, 255}));

    IResourceRenderer::Unregister(handle, true);
}

TEST(IResourceRendererTest, TintAndBlend)
{
    // Each case fills an image with one pixel value, so a single expected value holds for the
    // whole image.
    struct Case {
        const char* what;
        RrColor pixel;
        RrSettings settings;
        std::vector<int> expected;
    };
    // Multiplying by 0 wipes the colour channels and adding 255 sets red, while alpha is
    // multiplied by 255 and stays: any pixel turns pure red with its own transparency.
    RrSettings red;
    red.multiply = RrColor{0, 0, 0, 255};
    red.add = RrColor{255, 0, 0, 0};
    RrSettings overWhite;
    overWhite.background = RrColor{255, 255, 255, 255};
    // Channels stop at the ends of their range instead of wrapping: 100 + 200 gives 255, 20 - 50
    // gives 0 and alpha 5 - 10 gives 0. Blue has nothing added or taken away and stays 7.
    RrSettings clamped;
    clamped.add = RrColor{200, 0, 0, 0};
    clamped.subtract = RrColor{0, 50, 0, 10};
    // A factor of 128 turns 255 into 255 * 128 / 255 = 128, and a factor of 255 leaves 9 as it is.
    RrSettings halfMultiply;
    halfMultiply.multiply = RrColor{128, 255, 255, 128};
    RrSettings overHalfBlue;
    overHalfBlue.background = RrColor{0, 0, 255, 128};

    // Half black over white leaves 255 - 128 = 127 of the white. Over the translucent blue, the
    // alphas join to 128 + 128 * 127 / 255, about 191. Red makes up 128 of that, roughly two
    // thirds, hence 170 red to 85 blue.
    const Case cases[] = {
        {"red keeps alpha", RrColor{10, 200, 30, 77}, red, {255, 0, 0, 77}},
        {"red, opaque", RrColor{0, 0, 0, 255}, red, {255, 0, 0, 255}},
        {"transparent over white", RrColor{12, 34, 56, 0}, overWhite, {255, 255, 255, 255}},
        {"half black over white", RrColor{0, 0, 0, 128}, overWhite, {127, 127, 127, 255}},
        {"half red over white", RrColor{255, 0, 0, 128}, overWhite, {255, 127, 127, 255}},
        {"opaque stays over white", RrColor{1, 2, 3, 255}, overWhite, {1, 2, 3, 255}},
        {"clamped add and subtract", RrColor{100, 20, 7, 5}, clamped, {255, 0, 7, 0}},
        {"integer multiply", RrColor{255, 9, 9, 255}, halfMultiply, {128, 9, 9, 128}},
        {"over translucent blue", RrColor{255, 0, 0, 128}, overHalfBlue, {170, 0, 85, 191}},
        {"transparent over translucent blue", RrColor{255, 0, 0, 0}, overHalfBlue, {0, 0, 255, 128}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IImage> image = rrFilledImage(3, 2, c.pixel);
        IResourceRenderer::TintAndBlendImage(*image, c.settings);
        EXPECT_EQ(rrPixel(*image, 0, 0), c.expected) << c.what;
        // The last pixel of the 3 x 2 image is checked as well as the first, so a loop that stops
        // a row or a column short is noticed.
        EXPECT_EQ(rrPixel(*image, 2, 1), c.expected) << c.what;
    }

    // Only RGBA8: other layouts are left alone.
    std::unique_ptr<IImage> grey = ImageUtil::CreateImage(2, 2, IImage::Grey8);
    // The settings would wipe or replace a colour channel, so an unchanged 7 means that the grey
    // image was skipped.
    grey->lineData(0)[0] = 7;
    IResourceRenderer::TintAndBlendImage(*grey, red);
    EXPECT_EQ(grey->lineData(0)[0], 7);
}

TEST(IResourceRendererTest, UnregisterWithWaitWaitsForARunningRender)
{
    auto blocking = std::make_shared<BlockingRenderer>();
    // Watches the renderer's lifetime without prolonging it, so the test can tell when the last
    // owner has let go.
    std::weak_ptr<BlockingRenderer> watched = blocking;
    RrSettings defaults;
    defaults.width = 7;
    const auto handle = IResourceRenderer::Register(rrParameters("rr-blocking", defaults), blocking);
    // The plain pointer is good only while the registry or a running render holds the renderer;
    // the last use is the release below.
    BlockingRenderer* raw = blocking.get();
    blocking.reset(); // the registry is the only owner now

    std::unique_ptr<IImage> rendered;
    // The thread writes rendered without a lock, so the test reads it only after joining.
    std::thread renderThread([&rendered] { rendered = IResourceRenderer::Render("rr-blocking", "x", false); });
    // Without this, Unregister could run before the render had begun and would have nothing to
    // wait for.
    raw->waitUntilEntered();

    // Atomic, because this thread reads it while the other may be writing it.
    std::atomic<bool> unregistered{false};
    std::thread unregisterThread([handle, &unregistered] {
        IResourceRenderer::Unregister(handle, true);
        unregistered = true;
    });
    // The type is gone at once (a Render here would queue behind the running
    // one), but Unregister waits for the render.
    EXPECT_TRUE(oriv::test::waitFor([] { return IResourceRenderer::GetDefaultSettings("rr-blocking").width == 0; }));
    // Leaves time for an Unregister that wrongly returns early to be seen. A slow machine can hide
    // such a return, but can't make a correct one fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(unregistered);
    EXPECT_FALSE(watched.expired());

    // This has to come before the joins: both threads are held up by the render, so joining first
    // would never return.
    raw->release();
    renderThread.join();
    unregisterThread.join();
    EXPECT_TRUE(unregistered);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rrPixel(*rendered, 1, 1), (std::vector<int>{1, 2, 3, 255}));
    // Unregister returned only once the renderer was let go.
    EXPECT_TRUE(watched.expired());
}

TEST(IResourceRendererTest, UnregisterWithWaitCoversAReplacedRegistration)
{
    auto blocking = std::make_shared<BlockingRenderer>();
    BlockingRenderer* raw = blocking.get();
    // The pointer is moved in, so the test keeps no share of the renderer and relies on raw until
    // the release.
    const auto handle = IResourceRenderer::Register(rrParameters("rr-replaced-blocking"), std::move(blocking));
    std::thread renderThread([] { IResourceRenderer::Render("rr-replaced-blocking", "x", false); });
    raw->waitUntilEntered();

    // Replaced while it draws: its handle still waits for that render.
    const auto other =
        IResourceRenderer::Register(rrParameters("rr-replaced-blocking"), std::make_shared<RecordingRenderer>(RrColor{}));
    // The default settings can't show when Unregister has started, as they could in the test
    // before, because the replacement answers for this type. Only the pause gives it time to run.
    std::atomic<bool> unregistered{false};
    std::thread unregisterThread([handle, &unregistered] {
        IResourceRenderer::Unregister(handle, true);
        unregistered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(unregistered);
    raw->release();
    renderThread.join();
    unregisterThread.join();
    EXPECT_TRUE(unregistered);
    // The replacement is untouched.
    EXPECT_TRUE(IResourceRenderer::Render("rr-replaced-blocking", "x", false));
    // The first handle no longer covers this type, so the replacement has to be removed through
    // its own.
    IResourceRenderer::Unregister(other, true);
}

TEST(IResourceRendererTest, NamesThatStayInsideTheirFolder)
{
    // Only a whole segment of two dots is refused, so "a..b", "c.." and "..." pass as ordinary
    // names. Slash and backslash both separate segments. "arrows/.." fails although it would only
    // lead back to the folder itself, and so does a name that starts with a separator or with the
    // colon of a Qt resource path.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"close", true},
        {L"close.svg", true},
        {L"arrows/left.svg", true},
        {L"./close", true},
        {L"a..b/c..", true},
        {L"...", true},
        {L"", true},
        {L"..", false},
        {L"../close", false},
        {L"arrows/../../close", false},
        {L"arrows/..", false},
        {L"..\\close", false},
        {L"arrows\\..\\..\\close", false},
        {L"/etc/passwd", false},
        {L"\\etc\\passwd", false},
        {L":/icons/close.svg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IResourceRenderer::IsNameInsideFolder(c.first), c.second) << QString::fromWCharArray(c.first).toStdString();
}

} // namespace
} // namespace kvon
