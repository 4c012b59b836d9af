/*
 * Holds the label words given at construction; labels a shorter constructor does not take stay
 * empty.
 */
#include "BridgeNavigationDesignator.h"

namespace kvon {

// With only a parent label, siblingLabel() is empty, so an unnamed girder with id 12 gets the link
// text " 12", the space included.
BridgeNavigationDesignator::BridgeNavigationDesignator(const std::wstring& parentLabel) : m_parentLabel(parentLabel) {}

BridgeNavigationDesignator::BridgeNavigationDesignator(const std::wstring& parentLabel,
                                                       const std::wstring& siblingLabel)
    : m_parentLabel(parentLabel), m_siblingLabel(siblingLabel)
{
}

BridgeNavigationDesignator::BridgeNavigationDesignator(const std::wstring& parentLabel,
                                                       const std::wstring& siblingLabel,
                                                       const std::wstring& childLabel)
    : m_parentLabel(parentLabel), m_siblingLabel(siblingLabel), m_childLabel(childLabel)
{
}

BridgeNavigationDesignator::~BridgeNavigationDesignator() = default;

} // namespace kvon
