#pragma once

// A terrain layer's feature table (a terrain overlay's image, a surface):
// the plan position its placement starts from, where the class keeps one.

#include <Oriv_Data/CityObject.h>

namespace kvon {

class TerrainBase : public CityObject {
public:
    using CityObject::CityObject;

    // The placement's first corner (the image's origin), model coordinates
    // in metres.
    static const std::wstring& _OffsetX();
    static const std::wstring& _OffsetY();
};

} // namespace kvon
