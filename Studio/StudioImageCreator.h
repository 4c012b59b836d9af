#pragma once

// The image source the main window gives to the movie layer. Movies name
// pictures "img://" + protocol + "/" + argument; each protocol has one
// loader, registered while the window is built, on the main thread.

#include <Oriv_Flarex/FlashImageCreator.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kvon {

class StudioImageCreator : public FlashImageCreator {
public:
    using LoadCallback = std::function<std::shared_ptr<IImage>(const char*)>;

    StudioImageCreator();
    StudioImageCreator(const StudioImageCreator& other);
    StudioImageCreator(StudioImageCreator&& other) noexcept;
    StudioImageCreator& operator=(const StudioImageCreator& other);
    StudioImageCreator& operator=(StudioImageCreator&& other) noexcept;
    ~StudioImageCreator() override;

    // Replaces a loader already registered under that name.
    void addLoadCallback(const char* protocol, const LoadCallback& loader);
    void removeLoadCallback(const char* protocol);

    // Empty for an address without the "img://" prefix (case-sensitive), a
    // protocol without a loader, or a loader without an image.
    std::shared_ptr<IImage> LoadProtocolImage(const char* url) override;

private:
    std::map<std::string, LoadCallback> m_loaders;
};

} // namespace kvon
