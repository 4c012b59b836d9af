#pragma once

// What a bridge card's navigation controller fills: the card's own link
// text, its parent's, and the parent and sibling links of its trail.

#include <Oriv_Platform/ClassFeatureID.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

class IBridgeObjectCardNavigationView {
public:
    using Links = std::vector<std::pair<ClassFeatureID, std::wstring>>;

    virtual ~IBridgeObjectCardNavigationView() = default;
    virtual void setObjectLink(const std::wstring& text) = 0;
    virtual void setParentLink(const std::wstring& text) = 0;
    virtual void setParentLinks(const Links& links) = 0;
    virtual void setSiblingLinks(const Links& links) = 0;
};

} // namespace kvon
