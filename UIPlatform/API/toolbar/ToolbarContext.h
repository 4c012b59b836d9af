#pragma once

// The root of a toolbar's items. It holds the main items (one per group,
// each holding its panels) and the utility items, both by their order,
// and announces every item made in its toolbar (main and utility items and
// sub-items at any depth) through `itemCreated`, so watchers need not walk
// the tree.
// Main thread only.

#include <UIPlatform/API/UIContext.h>

#include <signals.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform::service {
class UIPlatformFeature;
}

namespace kvon::uiplatform::toolbar {

class ToolbarItem;

class ToolbarContext : public widget::UIContext {
public:
    // With a feature the context's address is the feature's followed by
    // "/"; without one it has none until setURI gives it one.
    explicit ToolbarContext(service::UIPlatformFeature* feature);
    ~ToolbarContext() override;

    std::string getType() const override;
    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override;

    // A new main item in its group's colour (0xRRGGBB; negative: none),
    // placed by `order` (INT_MAX: last) among the main items; equal orders
    // keep creation order. The utility items are kept by order the same way
    // (`ToolbarItem::setOrder`). The bar here lays every item out alike,
    // whatever the layout value.
    std::shared_ptr<ToolbarItem> createMainItem(const std::string& id, const std::string& text,
                                                const std::string& icon, int color = -1,
                                                int order = INT_MAX, unsigned layout = 0);
    std::vector<std::shared_ptr<ToolbarItem>> getMainItems() const;
    // The first main item of that id, or empty.
    std::shared_ptr<ToolbarItem> getMainItem(const char* id) const;

    // The panel `subGroup` of the main item `group` (the first of that id
    // each), made last where it is missing. Items are made with their ids as
    // texts. The layout value belongs to the toolbar movie, which does not
    // play here.
    std::shared_ptr<ToolbarItem> getOrCreateMainItem(const std::string& group, const std::string& subGroup,
                                                     int layout);
    // The utility item `group`, made last when missing.
    std::shared_ptr<ToolbarItem> getOrCreateUtilsItem(const std::string& group);
    // The utility item `id` (made when missing) with that text and icon,
    // placed by `order` among the utility items.
    std::shared_ptr<ToolbarItem> createUtilsItem(const std::string& id, const std::string& text,
                                                 const std::string& icon, int order);
    std::vector<std::shared_ptr<ToolbarItem>> getUtilsItems() const;

    // The toolbar's built-in home button "home"; it stays out of the main
    // and utility items.
    std::shared_ptr<ToolbarItem> getHomeButton() const;

    // Raised with each new item once it is in place and addressed.
    signals::signal<void(const std::shared_ptr<ToolbarItem>&)> itemCreated;

private:
    friend class ToolbarItem;

    // Addresses `item` below its parent and announces it.
    void adopt(const std::shared_ptr<ToolbarItem>& item);
    // The main or utility item taken out of its list, or empty.
    std::shared_ptr<ToolbarItem> takeItem(const ToolbarItem* item);
    // Both lists sorted by their items' orders again.
    void sortItems();

    std::vector<std::shared_ptr<ToolbarItem>> m_mainItems;
    std::vector<std::shared_ptr<ToolbarItem>> m_utilsItems;
    std::shared_ptr<ToolbarItem> m_homeButton;
};

} // namespace kvon::uiplatform::toolbar
