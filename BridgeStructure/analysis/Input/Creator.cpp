#include "Creator.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

void Creator::unset()
{
    m_name.clear();
    m_build.clear();
    m_model.clear();
    m_service.clear();
}

bool Creator::fromDom(const Dom& value)
{
    unset();
    if (value.has("creatorName"))
        m_name = Json::readText(value["creatorName"]);
    if (value.has("creatorBuild"))
        m_build = Json::readText(value["creatorBuild"]);
    if (value.has("creatorModel"))
        m_model = Json::readText(value["creatorModel"]);
    if (value.has("creatorService"))
        m_service = Json::readText(value["creatorService"]);
    return true;
}

Dom& Creator::toDom(Dom& value) const
{
    Json::putText(value, "creatorName", m_name);
    Json::putText(value, "creatorBuild", m_build);
    Json::putText(value, "creatorModel", m_model);
    Json::putText(value, "creatorService", m_service);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
