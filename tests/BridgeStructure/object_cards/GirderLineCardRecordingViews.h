/*
 * Setters append to or overwrite a public container and do nothing else, so what a controller
 * showed can be compared as plain data afterwards.
 */
#pragma once

// Views of the girder-line card's parts that keep what their controllers
// show: the project details by name, the results' counts in order.

#include <BridgeStructure/object_cards/IBridgeAnalysisGirderLineCardProjectView.h>
#include <BridgeStructure/object_cards/IBridgeAnalysisGirderLineCardResultsView.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace girder_line_card_test {

struct ProjectView : kvon::IBridgeAnalysisGirderLineCardProjectView {
    // A key is present only once its setter has run, so a missing key differs from an empty value;
    // a repeated call overwrites, leaving the last text.
    std::map<std::string, std::wstring> shown;
    void setProjectName(const std::wstring& v) override { shown["project"] = v; }
    void setCompanyName(const std::wstring& v) override { shown["company"] = v; }
    void setCompanyAddress(const std::wstring& v) override { shown["address"] = v; }
    void setCompanyLogo(const std::wstring& v) override { shown["logo"] = v; }
    void setUserName(const std::wstring& v) override { shown["user"] = v; }
    void setUserInitials(const std::wstring& v) override { shown["initials"] = v; }
};

struct ResultsView : kvon::IBridgeAnalysisGirderLineCardResultsView {
    // The three setters share this list untagged, so call order is part of the result: analyzed 5,
    // failed 1, invalid 0 gives {5, 1, 0}, and a second round appends three more.
    std::vector<uint32_t> counts;
    void setNumGirdersAnalyzed(uint32_t n) override { counts.push_back(n); }
    void setNumGirdersFailed(uint32_t n) override { counts.push_back(n); }
    void setNumGirdersInvalid(uint32_t n) override { counts.push_back(n); }
};

} // namespace girder_line_card_test
