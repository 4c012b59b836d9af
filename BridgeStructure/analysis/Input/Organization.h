#pragma once

// The company shown in the analysis reports.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::BridgeAnalysis::Input {

class Organization {
public:
    const std::wstring& name() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& address() const { return m_address; }
    void setAddress(const std::wstring& address) { m_address = address; }
    const std::wstring& logoFilename() const { return m_logoFilename; }
    void setLogoFilename(const std::wstring& logoFilename) { m_logoFilename = logoFilename; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    friend class Configuration;
    void unset();

    std::wstring m_name;
    std::wstring m_address;
    std::wstring m_logoFilename;
};

} // namespace kvon::BridgeAnalysis::Input
