#pragma once

// The pictures of the cube, the wheels' sliders and marks, the navigation
// bar and the navigation cursors, drawn with QPainter where the application
// ships no image of its own. The renderer tints most of them with a
// material colour, so shapes are drawn light with a dark rim.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <QImage>

namespace Gyrant {

// True for the texture ids drawn here.
bool IsNavigationImage(TextureID texture);
// The picture of a texture id; a null image for any other id.
QImage DrawNavigationImage(TextureID texture);
// The picture of a cursor id 1 to 24 (32 x 32, the hot spot of the cursor
// table); a null image for any other id.
QImage DrawNavigationCursor(int cursor);

} // namespace Gyrant
