#pragma once

// The messages the analysis left for a bridge or a girder.

#include <Oriv_Json/Dom.h>

#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Output {

class ErrorStates {
public:
    std::vector<std::wstring>& fatals() { return m_fatals; }
    std::vector<std::wstring>& errors() { return m_errors; }
    std::vector<std::wstring>& warnings() { return m_warnings; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    friend class Bridge;
    void unset();

    std::vector<std::wstring> m_fatals;
    std::vector<std::wstring> m_errors;
    std::vector<std::wstring> m_warnings;
};

} // namespace kvon::BridgeAnalysis::Output
