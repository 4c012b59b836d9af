/*
 * Holds a toolbar button's text, icon and toggled state as properties, and its sub-items as an
 * ordered list of shared pointers. A new sub-item is inserted and parented first, then adopted by
 * the nearest ToolbarContext above this item or, without one, only given its URI.
 */
#include "ToolbarItem.h"

#include "ToolbarContext.h"

#include <algorithm>

namespace kvon::uiplatform::toolbar {

ToolbarItem::ToolbarItem(const std::string& id, const std::string& text, const std::string& icon)
    : m_id(id)
{
    setName(id);
    m_text = createProperty("text", Dom(text), Property::ReadWrite);
    m_icon = createProperty("icon", Dom(icon), Property::ReadWrite);
    m_toggled = createProperty("toggled", Dom(false), Property::ReadWrite);
}

ToolbarItem::~ToolbarItem() = default;

std::string ToolbarItem::getType() const
{
    return "ToolbarItem";
}

std::vector<std::shared_ptr<widget::UIObject>> ToolbarItem::getChildObjects() const
{
    return std::vector<std::shared_ptr<widget::UIObject>>(m_subItems.begin(), m_subItems.end());
}

std::shared_ptr<ToolbarItem> ToolbarItem::createSubItem(const std::string& id, const std::string& text,
                                                        const std::string& icon, int index)
{
    auto item = std::make_shared<ToolbarItem>(id, text, icon);
    // A negative index inserts at the front, and one past the end is clamped: with 3 sub-items,
    // INT_MAX becomes 3.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), m_subItems.size());
    m_subItems.insert(m_subItems.begin() + static_cast<std::ptrdiff_t>(at), item);
    // Must come before adopt() or buildURI(), because the item's address starts with its parent's.
    item->setParent(this);

    ToolbarContext* context = nullptr;
    for (widget::UIObject* ancestor = getParent(); ancestor && !context; ancestor = ancestor->getParent())
        context = dynamic_cast<ToolbarContext*>(ancestor);
    if (context) {
        context->adopt(item);
    } else {
        // Not in a toolbar (yet): nobody to announce it to.
        item->buildURI();
    }
    return item;
}

std::vector<std::shared_ptr<ToolbarItem>> ToolbarItem::getSubItems() const
{
    return m_subItems;
}

bool ToolbarItem::setToggled(bool toggled)
{
    return m_toggled->setValue(Dom(toggled));
}

} // namespace kvon::uiplatform::toolbar
