#pragma once

// Family ids of the bridge part content that older models carry and that no
// catalogue offers for new parts any more.

namespace kvon {
namespace BridgeConstantStrings {

inline constexpr const wchar_t* BD_LegacyAbutmentFamilyId = L"LegacyAbutment";
inline constexpr const wchar_t* BD_LegacyPierFamilyId = L"LegacyPier";
inline constexpr const wchar_t* BD_LegacyFoundationFamilyId = L"LegacyFoundation";
inline constexpr const wchar_t* BD_LegacyConcreteGirderFamilyId = L"LegacyConcreteGirder";

} // namespace BridgeConstantStrings
} // namespace kvon
