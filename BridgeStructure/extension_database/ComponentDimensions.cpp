#include "ComponentDimensions.h"

#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Json/Dom.h>

#include <QString>

#include <cmath>

namespace kvon {

namespace {
const char* const kDimensionNameKey = "Name";
const char* const kDimensionValueKey = "Value";
} // namespace

void ComponentDimensions::Register()
{
    JsonRegister::RegisterClass(JsonClassTypeNumber, JsonRegister::List,
                                {fdo::ColumnDef(L"Name", fdo::DataType_String),
                                 fdo::ColumnDef(L"Value", fdo::DataType_Double)});
}

void ComponentDimensions::clear()
{
    m_entries.clear();
    setDirty();
}

void ComponentDimensions::append(const std::wstring& name, double value)
{
    m_entries.push_back({name, value});
    setDirty();
}

bool ComponentDimensions::from(const Dom& value)
{
    m_entries.clear();
    if (!value.isArray())
        return false;
    for (const Dom& element : value.array()) {
        if (!element[kDimensionValueKey].isNumber())
            continue;
        m_entries.push_back({QString::fromStdString(element[kDimensionNameKey].asString()).toStdWString(),
                             element[kDimensionValueKey].asDouble()});
    }
    return true;
}

void ComponentDimensions::to(Dom& value) const
{
    value = Dom::Array();
    for (const Entry& entry : m_entries) {
        // JSON has no form for a value that is not finite: such an entry is left out.
        if (!std::isfinite(entry.value))
            continue;
        Dom& element = value.append(Dom::Object());
        if (!entry.name.empty())
            element[kDimensionNameKey] = QString::fromStdWString(entry.name).toStdString();
        element[kDimensionValueKey] = entry.value;
    }
}

} // namespace kvon
