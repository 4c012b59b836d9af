#pragma once

// Colour palette files ("*.pf"): JSON {"name": text, "colors": ["#RRGGBB" or
// "#RRGGBBAA", ...]}.

#include <Oriv_Platform/Math/Color.h>

#include <string>
#include <vector>

namespace kvon::api {

// False (outputs untouched) when the file cannot be read, is not such an
// object, or holds no colour or a colour that does not read.
bool LoadThemingColorPalette(const std::wstring& path, std::wstring& name, std::vector<Color>& colors);

} // namespace kvon::api
