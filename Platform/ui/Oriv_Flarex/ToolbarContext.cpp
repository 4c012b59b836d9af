/*
 * Makes a toolbar's main items, keeps them in order and announces each one. createMainItem stores
 * the item and sets its parent before it calls adopt, which builds the address and then emits
 * itemCreated, so listeners get a finished item.
 */
#include "ToolbarContext.h"

#include "ToolbarItem.h"

namespace kvon::uiplatform::toolbar {

ToolbarContext::ToolbarContext(service::UIPlatformFeature* feature)
    : UIContext(feature)
{
}

ToolbarContext::~ToolbarContext() = default;

std::string ToolbarContext::getType() const
{
    return "ToolbarContext";
}

std::vector<std::shared_ptr<widget::UIObject>> ToolbarContext::getChildObjects() const
{
    // Copied element by element, since a vector of derived pointers does not convert to one of
    // base pointers.
    return std::vector<std::shared_ptr<widget::UIObject>>(m_mainItems.begin(), m_mainItems.end());
}

std::shared_ptr<ToolbarItem> ToolbarContext::createMainItem(const std::string& id, const std::string& text,
                                                            const std::string& icon)
{
    auto item = std::make_shared<ToolbarItem>(id, text, icon);
    m_mainItems.push_back(item);
    item->setParent(this);
    adopt(item);
    return item;
}

std::vector<std::shared_ptr<ToolbarItem>> ToolbarContext::getMainItems() const
{
    return m_mainItems;
}

void ToolbarContext::adopt(const std::shared_ptr<ToolbarItem>& item)
{
    item->buildURI();
    itemCreated.emit(true, item);
}

} // namespace kvon::uiplatform::toolbar
