/*
 * Builds and reads the style strings that point to a culvert family by its GUID.
 */
#include "CulvertDataUtils.h"

#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::WaterCore {

std::wstring CulvertDataUtils::GetContentBasedCulvertStyleStr(const std::wstring& familyId)
{
    return familyId.empty() ? std::wstring() : L"Culvert/Parts/DrainageStructure/Culvert/" + familyId + L".PraxItem";
}

// A GUID found in the text is the whole test; the folder and the extension of the item path are
// not compared.
bool CulvertDataUtils::IsContentBasedStyleString(const std::wstring& style)
{
    std::wstring guid;
    return StringUtils::FindGuid(style, guid);
}

std::wstring CulvertDataUtils::ParseFamilyIdFromStyleString(const std::wstring& style)
{
    std::wstring guid;
    return StringUtils::FindGuid(style, guid) ? guid : DefaultCulvertFamilyId;
}

} // namespace kvon::WaterCore
