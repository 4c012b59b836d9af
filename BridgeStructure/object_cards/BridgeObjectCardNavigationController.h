#pragma once

// The navigation of an object card: the link texts of its own feature, of
// the feature that owns it and of the features beside it, built once by
// each card's implementation (buildLinks) and handed to the card's
// navigation bar by initialize.

#include "BridgeNavigationDesignator.h"
#include "BridgeObjectCardBaseController.h"
#include "IBridgeObjectCardNavigationView.h"

#include <map>
#include <memory>
#include <string>

namespace kvon {

class BridgeObjectCardNavigationController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardNavigationController(long long modelContext, const ClassFeatureID& featureId,
                                         const std::shared_ptr<BridgeNavigationDesignator>& designator);
    BridgeObjectCardNavigationController(const BridgeObjectCardNavigationController&) = default;
    BridgeObjectCardNavigationController& operator=(const BridgeObjectCardNavigationController&) = default;
    ~BridgeObjectCardNavigationController() override;

    // Keeps the view; a view that is there gets the object link, the parent
    // link, the parents and the siblings, in this order.
    virtual void initialize(IBridgeObjectCardNavigationView* view);
    virtual void buildLinks() = 0;

    std::wstring objectLink() { return m_objectLink; }
    std::wstring parentLink() { return m_parentLink; }
    const BridgeObjectCardLinks& parents() const { return m_parents; }
    const BridgeObjectCardLinks& siblings() const { return m_siblings; }
    const std::shared_ptr<BridgeNavigationDesignator>& designator() const { return m_designator; }

    // A feature's link text: its name, else `label`, a blank and its place
    // in `positions` from 1, or its feature id when it has no place there.
    static std::wstring linkText(const std::wstring& name, const std::wstring& label, const ClassFeatureID& feature,
                                 const std::map<long long, int>* positions = nullptr);

protected:
    // The model's bridges as siblings (only those of parametric girders when
    // asked), the card's bridge, found by its feature id, as the object link.
    void linkBridges(bool parametricOnly);

    std::wstring m_objectLink;
    std::wstring m_parentLink;
    BridgeObjectCardLinks m_parents;
    BridgeObjectCardLinks m_siblings;
    IBridgeObjectCardNavigationView* m_view = nullptr;
    std::shared_ptr<BridgeNavigationDesignator> m_designator;
};

} // namespace kvon
