#pragma once

// Colours of the station pickers: the gizmo's markers and band, and the
// highlight of the element under the cursor. Red, green, blue, alpha from
// 0 to 1; one definition each for the whole library.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {
namespace StationPickerColors {

// Markers of the stations already picked.
extern const Vec<4, float> PickedStation;
// Marker of the station under the cursor; also the highlight of the
// multi-station picker tool.
extern const Vec<4, float> CurrentStation;
// The translucent band, drawn with the solid-colour effect.
extern const Vec<4, float> Band;
// Highlight of the station picker tools' base.
extern const Vec<4, float> ToolHighlight;

} // namespace StationPickerColors
} // namespace kvon
