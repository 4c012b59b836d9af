#include "RegionTextures.h"

#include <GyrantUI/GyrantOriv/Core/Renderer.h>

namespace Gyrant {

void LoadRegionTextures(Renderer* renderer, std::initializer_list<TextureID> textures, bool load)
{
    if (!renderer)
        return;
    for (TextureID texture : textures) {
        if (load)
            renderer->AddTextureReference(texture);
        else
            renderer->ReleaseTextureReference(texture);
    }
}

} // namespace Gyrant
