/*
 * Holds one state for the process, which Initialize fills and Destroy resets to its defaults. The
 * calls made on behalf of movies copy the callback or image source they need out of that state,
 * check the copy and run it, so the state may be replaced or cleared meanwhile. A missing callback
 * or null text gives a plain failure result.
 */
#include "FlarexContext.h"

#include "FlashImageCreator.h"

#include <Oriv_Platform/Log.h>

#include <utility>

namespace kvon {

namespace {

// The defaults describe the context before Initialize and after Destroy: no callbacks, window 0
// and an empty path.
struct FlarexState {
    bool initialized = false;
    FlarexContext::CommandCallback command;
    std::shared_ptr<FlashImageCreator> imageCreator;
    FlarexContext::TranslationCallback translation;
    std::uintptr_t window = 0;
    std::wstring resourceDataPath;
};

// Built on first use, so the getters also work before Initialize and return the defaults.
FlarexState& flarexState()
{
    static FlarexState state;
    return state;
}

} // namespace

void FlarexContext::Initialize(CommandCallback commandCallback, std::shared_ptr<FlashImageCreator> imageCreator,
                               TranslationCallback translationCallback, std::uintptr_t window,
                               const std::wstring& resourceDataPath)
{
    FlarexState& state = flarexState();
    state.command = std::move(commandCallback);
    state.imageCreator = std::move(imageCreator);
    state.translation = std::move(translationCallback);
    state.window = window;
    state.resourceDataPath = resourceDataPath;
    // Set even when the callbacks passed in are empty, so an initialized context can still refuse
    // Translate or ExecuteCommand.
    state.initialized = true;
    KVON_LOG(Log::Info, "Flash movies are not available on this platform: the canvas plays the movies "
                        "written for it in Qt in their place.");
}

void FlarexContext::Destroy()
{
    // Swapped out first, so a callback's own destruction never sees half a state.
    FlarexState released = std::move(flarexState());
    // Moving out leaves the plain members, such as the initialized flag and the window, as they
    // were; assigning a new state resets them. The old callbacks are destroyed on return, when the
    // defaults are already in place.
    flarexState() = FlarexState();
}

bool FlarexContext::IsInitialized()
{
    return flarexState().initialized;
}

bool FlarexContext::MoviesAvailable()
{
    return false;
}

bool FlarexContext::Translate(const char* text, Dom& output)
{
    // A copy: the callback may end the context while it runs.
    const TranslationCallback translation = flarexState().translation;
    if (!text || !translation)
        return false;
    return translation(text, output);
}

std::shared_ptr<IImage> FlarexContext::LoadImage(const char* url)
{
    // The copied pointer keeps the creator alive until the load returns, even if the context ends
    // during it.
    const std::shared_ptr<FlashImageCreator> creator = flarexState().imageCreator;
    if (!url || !creator)
        return {};
    return creator->LoadProtocolImage(url);
}

bool FlarexContext::ExecuteCommand(const char* name, const Dom& arguments)
{
    // A copy: a command may close the window, which ends the context.
    const CommandCallback command = flarexState().command;
    if (!name || !command)
        return false;
    command(name, arguments);
    // True says that the callback was called, not that it knew the command: it returns nothing.
    return true;
}

std::uintptr_t FlarexContext::Window()
{
    return flarexState().window;
}

std::wstring FlarexContext::ResourceDataPath()
{
    return flarexState().resourceDataPath;
}

} // namespace kvon
