#pragma once

// The pictures of the cube, the wheels' sliders and marks, the navigation
// bar, the shot controls and the navigation cursors, drawn with QPainter
// where the application ships no image of its own. The renderer tints most
// of them with a material colour, so shapes are drawn light with a dark rim.
//
// Shot controls, in pixels: slides 102-107 128 x 96, overlay items 108-111
// 64 x 64, small new slides 112-113 64 x 48, title bars 114 256 x 32 and
// 115 256 x 20, the open sequence's ground 116 256 x 64, the shot, sequence
// and player buttons 117-152 32 x 32, the shot and set bars 153-154
// 256 x 48.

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
