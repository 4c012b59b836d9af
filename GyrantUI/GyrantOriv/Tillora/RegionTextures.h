#pragma once

// Texture references a wheel region holds while its resources are loaded.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <initializer_list>

namespace Gyrant {

class Renderer;

void LoadRegionTextures(Renderer* renderer, std::initializer_list<TextureID> textures, bool load);

} // namespace Gyrant
