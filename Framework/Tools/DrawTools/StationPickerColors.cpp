#include "StationPickerColors.h"

namespace kvon {
namespace StationPickerColors {

const Vec<4, float> PickedStation(1.0f, 1.0f, 0.0f, 1.0f);
const Vec<4, float> CurrentStation(0.5f, 1.0f, 1.0f, 1.0f);
const Vec<4, float> Band(0.4f, 0.1f, 0.9f, 0.2f);
const Vec<4, float> ToolHighlight(0.5f, 1.0f, 1.0f, 1.0f);

} // namespace StationPickerColors
} // namespace kvon
