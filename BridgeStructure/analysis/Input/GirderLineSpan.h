#pragma once

// One girder of a girder line, in one span.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>

namespace kvon::BridgeAnalysis::Input {

class GirderLineSpan {
public:
    // Not written: the span's place while the lines are built.
    int32_t index() const { return m_index; }
    void setIndex(int32_t index) { m_index = index; }
    const std::wstring& girderInstanceID() const { return m_girderInstanceID; }
    void setGirderInstanceID(const std::wstring& id) { m_girderInstanceID = id; }
    const std::wstring& girderInstanceName() const { return m_girderInstanceName; }
    void setGirderInstanceName(const std::wstring& name) { m_girderInstanceName = name; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    void unset();

    int32_t m_index = -1;
    std::wstring m_girderInstanceID;
    std::wstring m_girderInstanceName;
};

} // namespace kvon::BridgeAnalysis::Input
