#pragma once

// A group of equal girders side by side in a span.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>

namespace kvon::BridgeAnalysis::Input {

class GirderGroup {
public:
    uint32_t numberOfGirders() const { return m_numberOfGirders; }
    void setNumberOfGirders(uint32_t number) { m_numberOfGirders = number; }
    const std::wstring& girderReferenceID() const { return m_girderReferenceID; }
    void setGirderReferenceID(const std::wstring& id) { m_girderReferenceID = id; }
    const std::wstring& referenceID() const { return m_referenceID; }
    void setReferenceID(const std::wstring& id) { m_referenceID = id; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    uint32_t m_numberOfGirders = 0;
    std::wstring m_girderReferenceID;
    std::wstring m_referenceID;
};

} // namespace kvon::BridgeAnalysis::Input
