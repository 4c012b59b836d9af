#include "ErrorStates.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Output {

namespace {

void readMessages(const Dom& value, std::vector<std::wstring>& messages)
{
    if (!value.isArray())
        return;
    for (const Dom& element : value.array())
        messages.push_back(Json::readTextToNul(element));
}

} // namespace

void ErrorStates::unset()
{
    m_fatals.clear();
    m_errors.clear();
    m_warnings.clear();
}

bool ErrorStates::fromDom(const Dom& value)
{
    unset();
    readMessages(value["fatals"], m_fatals);
    readMessages(value["errors"], m_errors);
    readMessages(value["warnings"], m_warnings);
    return true;
}

Dom& ErrorStates::toDom(Dom& value) const
{
    Json::putTexts(value, "fatals", m_fatals);
    Json::putTexts(value, "errors", m_errors);
    Json::putTexts(value, "warnings", m_warnings);
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
