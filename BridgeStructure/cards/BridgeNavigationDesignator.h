#pragma once

// The labels a navigation controller gives links whose feature has no name
// of its own ("Bridge 3").

#include <string>

namespace kvon {

class BridgeNavigationDesignator {
public:
    BridgeNavigationDesignator(std::wstring parentLabel, std::wstring siblingLabel)
        : m_parentLabel(std::move(parentLabel))
        , m_siblingLabel(std::move(siblingLabel))
    {
    }

    const std::wstring& parentLabel() const { return m_parentLabel; }
    const std::wstring& siblingLabel() const { return m_siblingLabel; }
    const std::wstring& childlabel() const { return m_childLabel; }

private:
    std::wstring m_parentLabel;
    std::wstring m_siblingLabel;
    std::wstring m_childLabel;
};

} // namespace kvon
