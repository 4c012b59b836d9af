#pragma once

// A soil type: a one-character code (hydrologic soil group A-D, 65-68),
// name, description, colour and transparency.

#include <string>

namespace kvon {

struct SoilType {
    std::wstring name;
    std::wstring description;
    signed char code = 0;
    std::wstring color;
    double transparency = 0.0;
};

} // namespace kvon
