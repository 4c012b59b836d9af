#include "Configuration.h"

#include <BridgeStructure/analysis/RecordJson.h>

#include <Oriv_Platform/Files/StringUtils.h>


namespace kvon::BridgeAnalysis::Input {

Version Configuration::version()
{
    return Version(1, 0, 0);
}

std::shared_ptr<Creator>& Configuration::creator()
{
    if (!m_creator)
        m_creator = std::make_shared<Creator>();
    return m_creator;
}

std::shared_ptr<Organization>& Configuration::organization()
{
    if (!m_organization)
        m_organization = std::make_shared<Organization>();
    return m_organization;
}

void Configuration::unset()
{
    m_metricUnits = true;
    m_includeDataInReport = true;
    m_createInputOnly = false;
    m_reverseBendingPlot = false;
    m_solarZone = 0;
    m_reportPageType = ReportPageType::NotSet;
    m_kestrelPath.clear();
    m_hash.clear();
    m_userName.clear();
    m_projectName.clear();
    m_tasks.clear();
    m_bridges.clear();
    m_forceControlTypes.clear();
    if (m_organization)
        m_organization->unset();
    if (m_creator)
        m_creator->unset();
}

void Configuration::fromJson(std::istream& in, std::string* error)
{
    fromDom(Dom::FromJson(in, error));
}

void Configuration::fromJson(const std::string& utf8, std::string* error)
{
    fromDom(Dom::FromJson(utf8, error));
}

std::string Configuration::toJson(const std::string& indent, const std::string& lineBreak) const
{
    return Json::documentText(*this, indent, lineBreak);
}

void Configuration::toJson(std::ostream& out, const std::string& indent, const std::string& lineBreak) const
{
    Json::writeDocument(*this, out, indent, lineBreak);
}

bool Configuration::fromDom(const Dom& value)
{
    unset();
    const std::wstring versionText = Json::readText(value["version"]);
    // A document of another version is not read at all.
    if (versionText.empty() || Version::FromString(versionText) != version())
        return false;

    if (value.has("hash"))
        m_hash = Json::readText(value["hash"]);
    const Dom& forceControl = value["forceControl"];
    if (forceControl.isArray()) {
        for (const Dom& element : forceControl.array()) {
            if (element.isNull())
                break;
            ForceControlType type = ForceControlType::NotSet;
            Json::readWord(element, Json::ForceControlWords, type);
            m_forceControlTypes.insert(type);
        }
    }

    if (value.has("general")) {
        const Dom& general = value["general"];
        if (general.has("solarZone"))
            m_solarZone = Json::readUnsigned(general["solarZone"]);
        if (general.has("user"))
            m_userName = Json::readText(general["user"]);
        if (general.has("projectName"))
            m_projectName = Json::readText(general["projectName"]);
        if (general.has("metricUnits"))
            m_metricUnits = general["metricUnits"].asBool(false);
        if (general.has("includeDataInReport"))
            m_includeDataInReport = general["includeDataInReport"].asBool(false);
        if (general.has("reverseBendingPlot"))
            m_reverseBendingPlot = general["reverseBendingPlot"].asBool(false);
        if (general.has("reportPageType"))
            Json::readWord(general["reportPageType"], Json::ReportPageWords, m_reportPageType);
        if (general.has("organization"))
            organization()->fromDom(general["organization"]);
        if (general.has("paths") && general["paths"].has("drolmPath"))
            m_kestrelPath = Json::readText(general["paths"]["drolmPath"]);
        if (general.has("localAnalysis") && general["localAnalysis"].has("createInputOnly"))
            m_createInputOnly = general["localAnalysis"]["createInputOnly"].asBool(false);
    }

    if (value.has("creator"))
        creator()->fromDom(value["creator"]);
    Json::readRecords(value["bridges"], m_bridges);
    Json::readRecords(value["tasks"], m_tasks);
    return true;
}

Dom& Configuration::toDom(Dom& value) const
{
    value["version"] = ToUtf8(version().ToString());
    Json::putText(value, "hash", m_hash);
    if (!m_forceControlTypes.empty()) {
        // The set is ordered by value; a value without a word adds nothing.
        Dom& array = value["forceControl"].toArray();
        for (ForceControlType type : m_forceControlTypes)
            if (const char* word = Json::wordOf(Json::ForceControlWords, static_cast<int32_t>(type)))
                array.append(Dom(word));
    }

    Dom& general = value["general"].toObject();
    if (m_createInputOnly)
        general["localAnalysis"]["createInputOnly"] = true;
    Json::putText(general, "user", m_userName);
    Json::putText(general, "projectName", m_projectName);
    if (m_solarZone != 0)
        general["solarZone"] = m_solarZone;
    general["metricUnits"] = m_metricUnits;
    general["includeDataInReport"] = m_includeDataInReport;
    if (m_reverseBendingPlot)
        general["reverseBendingPlot"] = true;
    Json::putWord(general, "reportPageType", Json::ReportPageWords, m_reportPageType);
    if (m_organization)
        m_organization->toDom(general["organization"].toObject());
    if (!m_kestrelPath.empty())
        Json::putText(general["paths"], "drolmPath", m_kestrelPath);

    if (m_creator)
        m_creator->toDom(value["creator"].toObject());
    Json::putRecords(value, "bridges", m_bridges);
    Json::putRecords(value, "tasks", m_tasks);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
