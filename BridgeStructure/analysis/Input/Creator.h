#pragma once

// Who produced an analysis input document.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::BridgeAnalysis::Input {

class Creator {
public:
    const std::wstring& name() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& build() const { return m_build; }
    void setBuild(const std::wstring& build) { m_build = build; }
    const std::wstring& model() const { return m_model; }
    void setModel(const std::wstring& model) { m_model = model; }
    const std::wstring& service() const { return m_service; }
    void setService(const std::wstring& service) { m_service = service; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    friend class Configuration;
    void unset();

    std::wstring m_name;
    std::wstring m_build;
    std::wstring m_model;
    std::wstring m_service;
};

} // namespace kvon::BridgeAnalysis::Input
