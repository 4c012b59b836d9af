#pragma once

// The girder-line analysis input document: general settings, the bridges
// and the tasks to run on them. Read only when its "version" is this
// program's input version; written with the keys in a fixed order.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/Bridge.h>
#include <BridgeStructure/analysis/Input/Creator.h>
#include <BridgeStructure/analysis/Input/Organization.h>
#include <BridgeStructure/analysis/Input/Task.h>
#include <BridgeStructure/analysis/Version.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Input {

class Configuration {
public:
    // The input format version, 1.0.0.
    static Version version();

    bool isMetricUnits() const { return m_metricUnits; }
    void setMetricUnits(bool value) { m_metricUnits = value; }
    bool includeDataInReport() const { return m_includeDataInReport; }
    void setIncludeDataInReport(bool value) { m_includeDataInReport = value; }
    bool createInputOnly() const { return m_createInputOnly; }
    void setCreateInputOnly(bool value) { m_createInputOnly = value; }
    bool reverseBendingPlot() const { return m_reverseBendingPlot; }
    void setReverseBendingPlot(bool value) { m_reverseBendingPlot = value; }
    uint32_t solarZone() const { return m_solarZone; }
    void setSolarZone(uint32_t zone) { m_solarZone = zone; }
    ReportPageType reportPageType() const { return m_reportPageType; }
    void setReportPageType(ReportPageType type) { m_reportPageType = type; }
    // A path for the outside design program; written as "drolmPath".
    const std::wstring& kestrelPath() const { return m_kestrelPath; }
    void setKestrelPath(const std::wstring& path) { m_kestrelPath = path; }
    const std::wstring& hash() const { return m_hash; }
    void setHash(const std::wstring& hash) { m_hash = hash; }
    const std::wstring& userName() const { return m_userName; }
    void setUserName(const std::wstring& name) { m_userName = name; }
    const std::wstring& projectName() const { return m_projectName; }
    void setProjectName(const std::wstring& name) { m_projectName = name; }
    std::vector<std::shared_ptr<Task>>& tasks() { return m_tasks; }
    std::vector<std::shared_ptr<Bridge>>& bridges() { return m_bridges; }
    const std::vector<std::shared_ptr<Bridge>>& bridges() const { return m_bridges; }
    // Created when absent.
    std::shared_ptr<Creator>& creator();
    std::shared_ptr<Organization>& organization();
    std::set<ForceControlType>& forceControlTypes() { return m_forceControlTypes; }

    // Parse failures reach `error`; the document is then read from what the
    // parser gave (null), which leaves the configuration unset.
    void fromJson(std::istream& in, std::string* error = nullptr);
    void fromJson(const std::string& utf8, std::string* error = nullptr);
    std::string toJson(const std::string& indent, const std::string& lineBreak) const;
    void toJson(std::ostream& out, const std::string& indent, const std::string& lineBreak) const;

    // False, with the configuration unset, for a document without "version"
    // or of another version.
    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    void unset();

    bool m_metricUnits = true;
    bool m_includeDataInReport = true;
    bool m_createInputOnly = false;
    bool m_reverseBendingPlot = false;
    uint32_t m_solarZone = 0;
    ReportPageType m_reportPageType = ReportPageType::NotSet;
    std::wstring m_kestrelPath;
    std::wstring m_hash;
    std::wstring m_userName;
    std::wstring m_projectName;
    std::vector<std::shared_ptr<Task>> m_tasks;
    std::vector<std::shared_ptr<Bridge>> m_bridges;
    std::shared_ptr<Creator> m_creator;
    std::shared_ptr<Organization> m_organization;
    std::set<ForceControlType> m_forceControlTypes;
};

} // namespace kvon::BridgeAnalysis::Input
