#include "AnalysisResults.h"

#include <BridgeStructure/analysis/RecordJson.h>

#include <Oriv_Platform/Files/StringUtils.h>


namespace kvon::BridgeAnalysis::Output {

const Version& AnalysisResults::version()
{
    static const Version current(1, 0, 0);
    return current;
}

void AnalysisResults::fromJson(std::istream& in, std::string* error)
{
    fromDom(Dom::FromJson(in, error));
}

void AnalysisResults::fromJson(const std::string& utf8, std::string* error)
{
    fromDom(Dom::FromJson(utf8, error));
}

std::string AnalysisResults::toJson(const std::string& indent, const std::string& lineBreak) const
{
    return Json::documentText(*this, indent, lineBreak);
}

void AnalysisResults::toJson(std::ostream& out, const std::string& indent, const std::string& lineBreak) const
{
    Json::writeDocument(*this, out, indent, lineBreak);
}

bool AnalysisResults::fromDom(const Dom& value)
{
    m_bridges.clear();
    const std::wstring versionText = Json::readTextToNul(value["version"]);
    if (versionText.empty() || Version::FromString(versionText) != version())
        return false;
    Json::readRecords(value["bridges"], m_bridges);
    return true;
}

Dom& AnalysisResults::toDom(Dom& value) const
{
    value["version"] = ToUtf8(version().ToString());
    Json::putRecords(value, "bridges", m_bridges);
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
