#pragma once

// A 2-D icon showing one of the navigation textures, once the renderer has
// loaded it (a texture reference the owning widget holds).

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>

namespace Gyrant {

class ResourceIcon2D : public Icon2D {
public:
    explicit ResourceIcon2D(TextureID texture_) : texture(texture_) {}
    ~ResourceIcon2D() override = default;

    TextureID GetTexture() const { return texture; }

    TextureID texture;
};

} // namespace Gyrant
