#pragma once

// The trail of a bridge card: its own link text, its parent's and the
// parent and sibling links, built by a subclass and handed to the card's
// navigation view.

#include "IBridgeObjectCardNavigationView.h"

namespace kvon {

class BridgeObjectCardNavigationController {
public:
    using Links = IBridgeObjectCardNavigationView::Links;

    virtual ~BridgeObjectCardNavigationController() = default;

    // Keeps the view and fills it; a null view is kept and filled with
    // nothing.
    void initialize(IBridgeObjectCardNavigationView* view);

    const std::wstring& objectLink() const { return m_objectLink; }
    const std::wstring& parentLink() const { return m_parentLink; }
    const Links& parentLinks() const { return m_parentLinks; }
    const Links& siblingLinks() const { return m_siblingLinks; }

protected:
    std::wstring m_objectLink;
    std::wstring m_parentLink;
    Links m_parentLinks;
    Links m_siblingLinks;

private:
    IBridgeObjectCardNavigationView* m_view = nullptr;
};

} // namespace kvon
