#pragma once

// An object card's navigation bar, as the card's navigation controller fills
// it. The view copies what it keeps.

#include <Oriv_Platform/ClassFeatureID.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

// One entry per feature, in the model's order: its identity and link text.
using BridgeObjectCardLinks = std::vector<std::pair<ClassFeatureID, std::wstring>>;

class IBridgeObjectCardNavigationView {
public:
    IBridgeObjectCardNavigationView() = default;
    IBridgeObjectCardNavigationView(const IBridgeObjectCardNavigationView&) = default;
    IBridgeObjectCardNavigationView& operator=(const IBridgeObjectCardNavigationView&) = default;
    virtual ~IBridgeObjectCardNavigationView();

    virtual void setObjectLink(const std::wstring& link) = 0;
    virtual void setParentLink(const std::wstring& link) = 0;
    virtual void setParentLinks(const BridgeObjectCardLinks& links) = 0;
    virtual void setSiblingLinks(const BridgeObjectCardLinks& links) = 0;
};

} // namespace kvon
