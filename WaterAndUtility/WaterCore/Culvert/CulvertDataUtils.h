#pragma once

// Culvert style strings: a culvert's style names a style, or a culvert
// family of the content library by its item path
// ("Culvert/Parts/DrainageStructure/Culvert/<family id>.PraxItem").

#include <string>

namespace kvon::WaterCore {

class CulvertDataUtils {
public:
    // Empty for an empty id.
    static std::wstring GetContentBasedCulvertStyleStr(const std::wstring& familyId);
    static bool IsContentBasedStyleString(const std::wstring& style);
    // The GUID in the style; the default culvert family when it has none.
    static std::wstring ParseFamilyIdFromStyleString(const std::wstring& style);
};

} // namespace kvon::WaterCore
