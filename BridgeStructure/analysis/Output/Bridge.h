#pragma once

// One analysed bridge: its spans and its messages.

#include <BridgeStructure/analysis/Output/ErrorStates.h>
#include <BridgeStructure/analysis/Output/Span.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Output {

class Bridge {
public:
    const std::wstring& bridgeReferenceID() const { return m_bridgeReferenceID; }
    void setBridgeReferenceID(const std::wstring& id) { m_bridgeReferenceID = id; }
    // Created, empty, when absent.
    std::shared_ptr<ErrorStates>& errorStates();
    std::vector<std::shared_ptr<Span>>& spans() { return m_spans; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    std::wstring m_bridgeReferenceID;
    std::shared_ptr<ErrorStates> m_errorStates;
    std::vector<std::shared_ptr<Span>> m_spans;
};

} // namespace kvon::BridgeAnalysis::Output
