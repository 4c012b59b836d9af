#pragma once

// The name an unnamed girder takes from its place in its group: the left and
// right exterior girders, and the interior ones by ordinal ("2nd Interior").

#include <map>
#include <string>

namespace kvon {
namespace BridgeViewModels {

// Keys of the name texts.
extern const char* const KeyLeftExt;  // "LExt"
extern const char* const KeyRightExt; // "RExt"
extern const char* const KeyStInt;    // "StInt"
extern const char* const KeyNdInt;    // "NdInt"
extern const char* const KeyRdInt;    // "RdInt"
extern const char* const KeyThInt;    // "ThInt"

// Our texts, translated: "Left Exterior", "Right Exterior", "st Interior", ...
std::map<std::string, std::string> defaultGirderNameTexts();

// The positional name of the girder at `index` (0 leftmost) of `girderCount`;
// `prefix` + " " + the number when `texts` lack the text it needs.
std::string positionalGirderName(int index, int girderCount, const std::map<std::string, std::string>& texts,
                                 const std::string& prefix);

} // namespace BridgeViewModels
} // namespace kvon
