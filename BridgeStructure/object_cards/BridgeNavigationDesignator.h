#pragma once

// The words from which an object card's trail names features without a
// name: its parents', its own and its siblings'. The user interface makes it
// with translated words and shares it with the card's controllers.

#include <string>

namespace kvon {

class BridgeNavigationDesignator {
public:
    explicit BridgeNavigationDesignator(const std::wstring& parentLabel);
    BridgeNavigationDesignator(const std::wstring& parentLabel, const std::wstring& siblingLabel);
    BridgeNavigationDesignator(const std::wstring& parentLabel, const std::wstring& siblingLabel,
                               const std::wstring& childLabel);
    BridgeNavigationDesignator(const BridgeNavigationDesignator&) = default;
    BridgeNavigationDesignator& operator=(const BridgeNavigationDesignator&) = default;
    // Virtual so that a girder designator is known by its type.
    virtual ~BridgeNavigationDesignator();

    const std::wstring& parentLabel() const { return m_parentLabel; }
    const std::wstring& siblingLabel() const { return m_siblingLabel; }
    const std::wstring& childlabel() const { return m_childLabel; }

private:
    std::wstring m_parentLabel;
    std::wstring m_siblingLabel;
    std::wstring m_childLabel;
};

} // namespace kvon
