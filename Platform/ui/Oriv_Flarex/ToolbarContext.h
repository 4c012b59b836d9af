#pragma once

// The root of a toolbar's items. It holds the main items in creation order
// and announces every item made in its toolbar (main items and sub-items at
// any depth) through `itemCreated`, so watchers need not walk the tree.
// Main thread only.

#include <UIPlatform/API/UIContext.h>

#include <signals.h>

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

    // A new main item, last in the toolbar.
    std::shared_ptr<ToolbarItem> createMainItem(const std::string& id, const std::string& text,
                                                const std::string& icon);
    std::vector<std::shared_ptr<ToolbarItem>> getMainItems() const;

    // Raised with each new item once it is in place and addressed.
    signals::signal<void(const std::shared_ptr<ToolbarItem>&)> itemCreated;

private:
    friend class ToolbarItem;

    // Addresses `item` below its parent and announces it.
    void adopt(const std::shared_ptr<ToolbarItem>& item);

    std::vector<std::shared_ptr<ToolbarItem>> m_mainItems;
};

} // namespace kvon::uiplatform::toolbar
