#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class IImage;

// A renderer of named resources (icons) into images, and the process-wide
// registry of renderers by resource type ("svg"). Render may be called on
// any thread: each renderer draws one image at a time under its own lock,
// while renderers of different types may draw in parallel.
class IResourceRenderer {
public:
    struct Color {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 0;

        bool operator==(const Color& other) const
        {
            return r == other.r && g == other.g && b == other.b && a == other.a;
        }
        bool operator!=(const Color& other) const { return !(*this == other); }
    };

    // With the four colours at their defaults a render is not tinted.
    struct Settings {
        std::int32_t width = 0;  // 0: the resource's own width
        std::int32_t height = 0; // 0: the resource's own height
        std::uint8_t supersampleX = 1; // 0 counts as 1
        std::uint8_t supersampleY = 1;
        Color background{0, 0, 0, 0};         // placed under the image
        Color multiply{255, 255, 255, 255};   // per channel, 255 = 1
        Color add{0, 0, 0, 0};
        Color subtract{0, 0, 0, 0};
    };

    struct RegisterParameters {
        std::string type;         // the registry key (UTF-8)
        std::string rendererData; // handed unchanged to the renderer
        std::string fallbackName; // rendered when the requested resource is missing
        Settings defaultSettings;
    };

    // A renderer and the lock it draws under; its address is the handle of
    // one Register call.
    struct LockAndRenderer;
    using Handle = const LockAndRenderer*;

    virtual ~IResourceRenderer();

    // Replaces the entry of each type (an earlier renderer of the type is
    // no longer used by later renders). Null for a null renderer.
    static Handle Register(const RegisterParameters& parameters, std::shared_ptr<IResourceRenderer> renderer);
    static Handle Register(const std::vector<RegisterParameters>& parameters,
                           std::shared_ptr<IResourceRenderer> renderer);

    // Removes every entry of the handle. With wait it returns only when no
    // render through the handle is running any more and the registry has let
    // go of the renderer; never call it so from inside such a render.
    static void Unregister(Handle handle, bool wait);

    // The registered defaults of the type, or Settings() for an unknown type.
    static Settings GetDefaultSettings(const std::string& type);

    // Renders `name` (UTF-8) with the renderer of `type`, downscales by the
    // supersampling factors and tints unless the colours are neutral. Null
    // settings mean the registered defaults. Null when there is no renderer,
    // it produced nothing, or both sides are given and their supersampled
    // area is more than MaxImagePixels (the renderer is not asked).
    static std::unique_ptr<IImage> Render(const std::string& type, const std::string& name,
                                          const Settings* settings, bool useFallback);
    static std::unique_ptr<IImage> Render(const std::string& type, const std::string& name,
                                          const Settings& settings, bool useFallback);
    static std::unique_ptr<IImage> Render(const std::string& type, const std::string& name, bool useFallback);

    // Multiplies, adds and subtracts the colours, then blends over the
    // background, in place. Only RGBA8 images; others are left unchanged.
    static void TintAndBlendImage(IImage& image, const Settings& settings);

    // The most pixels one image may have, supersampling included: 4096 x 4096
    // (64 MB as RGBA). Icons are far smaller; without it a request of a few
    // bytes could ask for gigabytes.
    static constexpr std::int64_t MaxImagePixels = std::int64_t(4096) * 4096;

    // Whether an image of width x height pixels is within MaxImagePixels.
    static bool IsImageSizeAllowed(std::int64_t width, std::int64_t height);

    // Whether a resource name taken from data stays inside the folder it is
    // looked up in: not absolute and no ".." part ("/" and "\" both separate).
    static bool IsNameInsideFolder(const std::wstring& name);

protected:
    IResourceRenderer() = default;
    IResourceRenderer(const IResourceRenderer&) = delete;
    IResourceRenderer& operator=(const IResourceRenderer&) = delete;

    // Called under the renderer's lock with the effective settings; draws
    // `name`, or `fallbackName` when `name` can't be had and useFallback is
    // set. Supersampling is already in the settings: the image returned is
    // the supersampled size, which Render scales down. A side left 0 is the
    // resource's own: the renderer keeps that image within MaxImagePixels.
    virtual std::unique_ptr<IImage> render(const std::string& rendererData, const std::string& name,
                                           const std::string& fallbackName, const Settings& settings,
                                           bool useFallback) = 0;
};

} // namespace kvon
