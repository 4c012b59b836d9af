#pragma once

#include <Oriv_Image/IImage.h>

#include <memory>

namespace kvon {

// The image source the movie layer asks for pictures by address
// ("img://" + protocol + "/" + argument).
class FlashImageCreator {
public:
    virtual ~FlashImageCreator();
    // Empty when the address names no image.
    virtual std::shared_ptr<IImage> LoadProtocolImage(const char* url) = 0;
};

} // namespace kvon
