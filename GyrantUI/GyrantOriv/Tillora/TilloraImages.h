#pragma once

// The navigation wheels' pictures, drawn from their layouts: the region
// maps (each wedge exactly its key colour, transparent outside), the
// wheels with one wedge lit, their captions, and the first-contact
// balloon. A renderer's image source returns them for these texture ids.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <QImage>
#include <QString>

#include <functional>

namespace Gyrant {

// True for the texture ids drawn here (16 to 88).
bool IsTilloraImage(TextureID texture);
// The text of a string id in the renderer's language; empty where it has
// none. The wheels' captions are the mini-wheel labels (ids 59 to 67).
using TilloraWords = std::function<QString(int stringId)>;
// The picture of a texture id; a null image for any other id. Without
// words, or where the font cannot show a word, a caption stays English.
QImage DrawTilloraImage(TextureID texture, const TilloraWords& words = TilloraWords());

} // namespace Gyrant
