#include "ComponentVolumes.h"

#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Json/Dom.h>

#include <cmath>

namespace kvon {

namespace {
const char* const kVolumeTypeKey = "VolumeType";
const char* const kVolumeValueKey = "Value";
} // namespace

void ComponentVolumes::Register()
{
    JsonRegister::RegisterClass(JsonClassTypeNumber, JsonRegister::List,
                                {fdo::ColumnDef(L"VolumeType", fdo::DataType_Int32),
                                 fdo::ColumnDef(L"Value", fdo::DataType_Double)});
}

void ComponentVolumes::clear()
{
    m_entries.clear();
    setDirty();
}

void ComponentVolumes::append(int volumeType, double value)
{
    m_entries.push_back({volumeType, value});
    setDirty();
}

bool ComponentVolumes::isValid(const Entry& entry)
{
    return entry.volumeType >= Precast && entry.volumeType <= Reinforcement && std::isfinite(entry.value);
}

bool ComponentVolumes::from(const Dom& value)
{
    m_entries.clear();
    if (!value.isArray())
        return false;
    // An entry that does not read stays in the list as invalid, so the
    // readers skip it as they skip any other invalid entry.
    for (const Dom& element : value.array()) {
        Entry entry;
        if (element[kVolumeTypeKey].isInt() && element[kVolumeValueKey].isNumber()) {
            entry.volumeType = static_cast<int>(element[kVolumeTypeKey].asInt(-1));
            entry.value = element[kVolumeValueKey].asDouble();
        }
        m_entries.push_back(entry);
    }
    return true;
}

void ComponentVolumes::to(Dom& value) const
{
    value = Dom::Array();
    for (const Entry& entry : m_entries) {
        if (!isValid(entry))
            continue;
        Dom& element = value.append(Dom::Object());
        element[kVolumeTypeKey] = entry.volumeType;
        element[kVolumeValueKey] = entry.value;
    }
}

} // namespace kvon
