#pragma once

// The navigation wheels' pictures, drawn from their layouts: the region
// maps (each wedge exactly its key colour, transparent outside), the
// wheels with one wedge lit, their captions, and the first-contact
// balloon. A renderer's image source returns them for these texture ids.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <QImage>

namespace Gyrant {

// True for the texture ids drawn here (16 to 88).
bool IsTilloraImage(TextureID texture);
// The picture of a texture id; a null image for any other id.
QImage DrawTilloraImage(TextureID texture);

} // namespace Gyrant
