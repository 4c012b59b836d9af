#include <UIPlatform/Resources/IResourceRenderer.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

namespace kvon {

namespace {

// Told whenever a LockAndRenderer goes, for Unregister with wait. A lock of
// its own: the last copy may go while the registry lock is held. Never
// destroyed, like the registry, so renderers live to the end of the process.
struct RendererGoneNotice {
    std::mutex mutex;
    std::condition_variable condition;
};

RendererGoneNotice& rendererGoneNotice()
{
    static RendererGoneNotice* notice = new RendererGoneNotice;
    return *notice;
}

} // namespace

struct IResourceRenderer::LockAndRenderer {
    std::mutex mutex;
    std::shared_ptr<IResourceRenderer> renderer;
    // Set, under the notice's lock, once the renderer has been let go.
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);

    ~LockAndRenderer()
    {
        renderer.reset();
        RendererGoneNotice& notice = rendererGoneNotice();
        std::lock_guard<std::mutex> lock(notice.mutex);
        *gone = true;
        notice.condition.notify_all();
    }
};

namespace {

struct RendererRegistryEntry {
    std::string rendererData;
    std::string fallbackName;
    IResourceRenderer::Settings defaultSettings;
    std::shared_ptr<IResourceRenderer::LockAndRenderer> lockAndRenderer;
};

struct RendererRegistry {
    std::mutex mutex;
    std::map<std::string, RendererRegistryEntry> entries;
    // Every handle not yet unregistered, so Unregister can wait for renders
    // through a handle whose entries were replaced meanwhile. The weak
    // pointer keeps the (make_shared) memory, so the address of a handle in
    // here is never reused by a later registration.
    struct HandleRecord {
        std::weak_ptr<IResourceRenderer::LockAndRenderer> memory;
        std::shared_ptr<bool> gone;
    };
    std::map<IResourceRenderer::Handle, HandleRecord> handles;
};

RendererRegistry& rendererRegistry()
{
    static RendererRegistry* registry = new RendererRegistry;
    return *registry;
}

bool rendererSettingsNeutral(const IResourceRenderer::Settings& s)
{
    const IResourceRenderer::Settings neutral;
    return s.background == neutral.background && s.multiply == neutral.multiply && s.add == neutral.add
        && s.subtract == neutral.subtract;
}

inline int rendererClamp(int value)
{
    return std::min(255, std::max(0, value));
}

} // namespace

IResourceRenderer::~IResourceRenderer() = default;

IResourceRenderer::Handle IResourceRenderer::Register(const RegisterParameters& parameters,
                                                      std::shared_ptr<IResourceRenderer> renderer)
{
    return Register(std::vector<RegisterParameters>{parameters}, std::move(renderer));
}

IResourceRenderer::Handle IResourceRenderer::Register(const std::vector<RegisterParameters>& parameters,
                                                      std::shared_ptr<IResourceRenderer> renderer)
{
    if (!renderer) {
        KVON_LOG(Log::Warning, "No resource renderer to register");
        return nullptr;
    }
    auto lockAndRenderer = std::make_shared<LockAndRenderer>();
    lockAndRenderer->renderer = std::move(renderer);

    // Replaced entries are dropped after the lock is released: the last copy
    // of a LockAndRenderer may delete a renderer, which is the owner's code.
    std::vector<RendererRegistryEntry> replaced;
    RendererRegistry& registry = rendererRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (const RegisterParameters& p : parameters) {
        RendererRegistryEntry entry{p.rendererData, p.fallbackName, p.defaultSettings, lockAndRenderer};
        auto it = registry.entries.find(p.type);
        if (it == registry.entries.end()) {
            registry.entries.emplace(p.type, std::move(entry));
        } else {
            replaced.push_back(std::move(it->second));
            it->second = std::move(entry);
        }
    }
    registry.handles[lockAndRenderer.get()] = RendererRegistry::HandleRecord{lockAndRenderer, lockAndRenderer->gone};
    return lockAndRenderer.get();
}

void IResourceRenderer::Unregister(Handle handle, bool wait)
{
    if (!handle)
        return;
    std::shared_ptr<bool> gone;
    std::vector<RendererRegistryEntry> removed;
    {
        RendererRegistry& registry = rendererRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto known = registry.handles.find(handle);
        if (known == registry.handles.end())
            return;
        gone = known->second.gone;
        registry.handles.erase(known);
        for (auto it = registry.entries.begin(); it != registry.entries.end();) {
            if (it->second.lockAndRenderer.get() == handle) {
                removed.push_back(std::move(it->second));
                it = registry.entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    removed.clear();
    if (!wait)
        return;
    // Renders running through the handle hold copies of it; the last one to
    // go tells us.
    RendererGoneNotice& notice = rendererGoneNotice();
    std::unique_lock<std::mutex> lock(notice.mutex);
    notice.condition.wait(lock, [&gone] { return *gone; });
}

IResourceRenderer::Settings IResourceRenderer::GetDefaultSettings(const std::string& type)
{
    RendererRegistry& registry = rendererRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto it = registry.entries.find(type);
    return it == registry.entries.end() ? Settings() : it->second.defaultSettings;
}

std::unique_ptr<IImage> IResourceRenderer::Render(const std::string& type, const std::string& name,
                                                  const Settings* settings, bool useFallback)
{
    RendererRegistryEntry entry;
    {
        RendererRegistry& registry = rendererRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto it = registry.entries.find(type);
        if (it == registry.entries.end())
            return nullptr;
        // The copy keeps the renderer alive should the type be unregistered
        // while it draws.
        entry = it->second;
    }
    const Settings& effective = settings ? *settings : entry.defaultSettings;
    if (effective.width > 0 && effective.height > 0) {
        const std::int64_t width = std::int64_t(effective.width) * std::max<int>(effective.supersampleX, 1);
        const std::int64_t height = std::int64_t(effective.height) * std::max<int>(effective.supersampleY, 1);
        if (!IsImageSizeAllowed(width, height)) {
            KVON_LOG(Log::Warning, "Refused to render resource " << name << " of type " << type << " at " << width
                                                                 << " x " << height << " pixels: more than "
                                                                 << MaxImagePixels);
            return nullptr;
        }
    }

    std::unique_ptr<IImage> image;
    try {
        std::lock_guard<std::mutex> lock(entry.lockAndRenderer->mutex);
        image = entry.lockAndRenderer->renderer->render(entry.rendererData, name, entry.fallbackName, effective,
                                                        useFallback);
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, "Rendering resource " << name << " of type " << type << " failed: " << e.what());
        return nullptr;
    }
    if (!image)
        return nullptr;

    if (effective.supersampleX > 1 || effective.supersampleY > 1) {
        image = ImageUtil::CreateDownscaledImage(*image, std::max<std::uint32_t>(effective.supersampleX, 1),
                                                 std::max<std::uint32_t>(effective.supersampleY, 1));
        if (!image)
            return nullptr;
    }
    if (!rendererSettingsNeutral(effective))
        TintAndBlendImage(*image, effective);
    return image;
}

std::unique_ptr<IImage> IResourceRenderer::Render(const std::string& type, const std::string& name,
                                                  const Settings& settings, bool useFallback)
{
    return Render(type, name, &settings, useFallback);
}

std::unique_ptr<IImage> IResourceRenderer::Render(const std::string& type, const std::string& name,
                                                  bool useFallback)
{
    return Render(type, name, nullptr, useFallback);
}

void IResourceRenderer::TintAndBlendImage(IImage& image, const Settings& settings)
{
    if (image.format() != IImage::RGBA8) {
        KVON_LOG(Log::Warning, "Only RGBA8 images can be tinted");
        return;
    }
    const Color& m = settings.multiply;
    const Color& add = settings.add;
    const Color& sub = settings.subtract;
    const Color& bg = settings.background;
    const int bgAlpha = bg.a;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        std::uint8_t* p = image.lineData(y);
        for (std::uint32_t x = 0; x < image.width(); ++x, p += 4) {
            int c[3] = {rendererClamp(p[0] * m.r / 255 + add.r - sub.r),
                        rendererClamp(p[1] * m.g / 255 + add.g - sub.g),
                        rendererClamp(p[2] * m.b / 255 + add.b - sub.b)};
            int a = rendererClamp(p[3] * m.a / 255 + add.a - sub.a);
            if (bgAlpha > 0) {
                if (a == 0) {
                    c[0] = bg.r;
                    c[1] = bg.g;
                    c[2] = bg.b;
                    a = bgAlpha;
                } else if (a < 255) {
                    // "Over" compositing of the pixel onto the background.
                    const int n = 255 - a;
                    const int blended = a + bgAlpha * n / 255;
                    const int bc[3] = {bg.r, bg.g, bg.b};
                    for (int i = 0; i < 3; ++i)
                        c[i] = (n * (bc[i] * bgAlpha) / 255 + c[i] * a) / blended;
                    a = blended;
                }
            }
            p[0] = std::uint8_t(rendererClamp(c[0]));
            p[1] = std::uint8_t(rendererClamp(c[1]));
            p[2] = std::uint8_t(rendererClamp(c[2]));
            p[3] = std::uint8_t(rendererClamp(a));
        }
    }
}

bool IResourceRenderer::IsImageSizeAllowed(std::int64_t width, std::int64_t height)
{
    // Divided, not multiplied: the sides may come straight from data.
    return width >= 0 && height >= 0 && (width == 0 || height <= MaxImagePixels / width);
}

bool IResourceRenderer::IsNameInsideFolder(const std::wstring& name)
{
    return File::IsPathInsideFolder(name);
}

} // namespace kvon
