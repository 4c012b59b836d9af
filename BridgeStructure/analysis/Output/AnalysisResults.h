#pragma once

// The result file of one girder-line analysis run: the analysed bridges.
// Read only when its "version" is this program's output version.

#include <BridgeStructure/analysis/Output/Bridge.h>
#include <BridgeStructure/analysis/Version.h>

#include <Oriv_Json/Dom.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Output {

class AnalysisResults {
public:
    // The output format version, 1.0.0.
    static const Version& version();

    std::vector<std::shared_ptr<Bridge>>& bridges() { return m_bridges; }

    // Parse failures reach `error`; the records then hold no bridges.
    void fromJson(std::istream& in, std::string* error = nullptr);
    void fromJson(const std::string& utf8, std::string* error = nullptr);
    std::string toJson(const std::string& indent, const std::string& lineBreak) const;
    void toJson(std::ostream& out, const std::string& indent, const std::string& lineBreak) const;

    // False, with no bridges, for a file without "version" or of another version.
    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    std::vector<std::shared_ptr<Bridge>> m_bridges;
};

} // namespace kvon::BridgeAnalysis::Output
