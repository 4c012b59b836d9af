#pragma once

// The process's link between the application and the movie layer. Flash
// movies are not available on this platform; the Qt movies that play in
// their place reach the kept callbacks through Translate, LoadImage and
// ExecuteCommand. Main thread only.

#include <Oriv_Image/IImage.h>
#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvon {

class FlashImageCreator;

class FlarexContext {
public:
    // A command a movie sends, with its argument array.
    using CommandCallback = std::function<void(const char* name, const Dom& arguments)>;
    // True when it translated `text` into `output`; false leaves the text alone.
    using TranslationCallback = std::function<bool(const char* text, Dom& output)>;

    FlarexContext() = delete;

    // Keeps the callbacks, the image source, the native window handle and
    // the resource data path, replacing those of an earlier call.
    static void Initialize(CommandCallback commandCallback, std::shared_ptr<FlashImageCreator> imageCreator,
                           TranslationCallback translationCallback, std::uintptr_t window,
                           const std::wstring& resourceDataPath);
    // Releases everything Initialize kept.
    static void Destroy();
    static bool IsInitialized();

    // Always false: there is no Flash player here (Qt movies play instead).
    static bool MoviesAvailable();

    // What a movie would get: false (output untouched) without a callback
    // or when the callback declines.
    static bool Translate(const char* text, Dom& output);
    // Empty without an image source or when it has no image.
    static std::shared_ptr<IImage> LoadImage(const char* url);
    // False when there is no command callback.
    static bool ExecuteCommand(const char* name, const Dom& arguments);

    static std::uintptr_t Window();
    static std::wstring ResourceDataPath();
};

} // namespace kvon
