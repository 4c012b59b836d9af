#pragma once

// Reading the storage design values of a named site design standard: the
// set is found through the model-core services' resource folder, and each
// slot's value is converted from the unit it is written in into the unit
// the rule holds (storm depths mm, lengths m).

#include <Oriv_DesignStandards/SiteDesignStandards.h>

#include <memory>
#include <string>

namespace kvon::storage::core::detail {

enum class SlotUnit { Ratio, Millimetres, Metres, Minutes };

// Null when there are no model-core services or the set cannot be read.
std::unique_ptr<SiteDesignStandards> openStorageStandards(const std::wstring& name, const char* category);
// The resource folder's culture: imperial when the services say so.
bool isImperialModel();
// False, logged, when the slot is missing or its unit does not convert.
bool readSlot(const SiteDesignStandards& standards, int slot, SlotUnit unit, double& value);
// False, logged, when the slot is missing or no text.
bool readSlot(const SiteDesignStandards& standards, int slot, std::wstring& value);

} // namespace kvon::storage::core::detail
