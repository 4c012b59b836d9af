#include "Organization.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

void Organization::unset()
{
    m_name.clear();
    m_address.clear();
    m_logoFilename.clear();
}

bool Organization::fromDom(const Dom& value)
{
    unset();
    if (value.has("name"))
        m_name = Json::readText(value["name"]);
    if (value.has("address"))
        m_address = Json::readText(value["address"]);
    if (value.has("logoFilename"))
        m_logoFilename = Json::readText(value["logoFilename"]);
    return true;
}

Dom& Organization::toDom(Dom& value) const
{
    Json::putText(value, "name", m_name);
    Json::putText(value, "address", m_address);
    Json::putText(value, "logoFilename", m_logoFilename);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
