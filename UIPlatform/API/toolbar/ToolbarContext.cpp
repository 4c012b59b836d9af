/*
 * Owns the items of one toolbar in two lists, main and utility, with a home button kept apart from
 * both. A new item goes into its list, gets this context as its parent, and then passes through
 * adopt, which builds its address and emits itemCreated. The getOrCreate functions search by id
 * and make only what they do not find. ToolbarItem calls back into adopt, takeItem and sortItems
 * when sub-items are made or items are moved or removed.
 */
#include "ToolbarContext.h"

#include "ToolbarItem.h"

#include <algorithm>

namespace kvon::uiplatform::toolbar {

ToolbarContext::ToolbarContext(service::UIPlatformFeature* feature)
    : UIContext(feature)
    , m_homeButton(std::make_shared<ToolbarItem>("home", std::string(), "home"))
{
    // The home button gets a parent but does not pass through adopt, so itemCreated is not emitted
    // for it here.
    m_homeButton->setParent(this);
}

ToolbarContext::~ToolbarContext() = default;

std::string ToolbarContext::getType() const
{
    return "ToolbarContext";
}

namespace {

std::shared_ptr<ToolbarItem> toolbarFindById(const std::vector<std::shared_ptr<ToolbarItem>>& items,
                                             const std::string& id)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&id](const std::shared_ptr<ToolbarItem>& item) { return item->getId() == id; });
    // Hands out a shared pointer of its own, so the result outlives a temporary list such as the
    // copy from getSubItems.
    return found == items.end() ? nullptr : *found;
}

} // namespace

std::vector<std::shared_ptr<widget::UIObject>> ToolbarContext::getChildObjects() const
{
    std::vector<std::shared_ptr<widget::UIObject>> children(m_mainItems.begin(), m_mainItems.end());
    children.insert(children.end(), m_utilsItems.begin(), m_utilsItems.end());
    return children;
}

std::shared_ptr<ToolbarItem> ToolbarContext::createMainItem(const std::string& id, const std::string& text,
                                                            const std::string& icon, int color, int order,
                                                            unsigned /*layout*/)
{
    auto item = std::make_shared<ToolbarItem>(id, text, icon);
    item->m_order = order;
    // A negative colour must not reach setColor, whose mask would turn -1 into 0xFFFFFF, which is
    // white.
    if (color >= 0)
        item->setColor(color);
    m_mainItems.push_back(item);
    // The sort is stable and the new item starts at the end: a new order 10 added to 10, 20 lands
    // between the two.
    ToolbarItem::sortByOrder(m_mainItems);
    item->setParent(this);
    adopt(item);
    return item;
}

std::vector<std::shared_ptr<ToolbarItem>> ToolbarContext::getMainItems() const
{
    return m_mainItems;
}

std::shared_ptr<ToolbarItem> ToolbarContext::getMainItem(const char* id) const
{
    if (!id)
        return {};
    for (const std::shared_ptr<ToolbarItem>& item : m_mainItems)
        if (item->getId() == id)
            return item;
    return {};
}

std::shared_ptr<ToolbarItem> ToolbarContext::getOrCreateMainItem(const std::string& group, const std::string& subGroup,
                                                                 int /*layout*/)
{
    // When both group and panel are missing, two items are made and itemCreated is emitted for
    // each, the main item first.
    std::shared_ptr<ToolbarItem> main = toolbarFindById(m_mainItems, group);
    if (!main)
        main = createMainItem(group, group, std::string());
    if (std::shared_ptr<ToolbarItem> panel = toolbarFindById(main->getSubItems(), subGroup))
        return panel;
    return main->createSubItem(subGroup, subGroup, std::string());
}

std::shared_ptr<ToolbarItem> ToolbarContext::getOrCreateUtilsItem(const std::string& group)
{
    if (std::shared_ptr<ToolbarItem> existing = toolbarFindById(m_utilsItems, group))
        return existing;
    auto item = std::make_shared<ToolbarItem>(group, group, std::string());
    m_utilsItems.push_back(item);
    item->setParent(this);
    adopt(item);
    return item;
}

std::shared_ptr<ToolbarItem> ToolbarContext::createUtilsItem(const std::string& id, const std::string& text,
                                                             const std::string& icon, int order)
{
    // For a new item itemCreated is emitted inside this call, while its text is still the id and
    // its icon is empty; the lines below then set the real values.
    std::shared_ptr<ToolbarItem> item = getOrCreateUtilsItem(id);
    item->setText(text);
    item->setIcon(icon);
    // Also moves the item to its place, since setOrder has the parent sort its lists again.
    item->setOrder(order);
    return item;
}

std::vector<std::shared_ptr<ToolbarItem>> ToolbarContext::getUtilsItems() const
{
    return m_utilsItems;
}

std::shared_ptr<ToolbarItem> ToolbarContext::getHomeButton() const
{
    // The context may get its address after construction.
    m_homeButton->buildURI();
    return m_homeButton;
}

std::shared_ptr<ToolbarItem> ToolbarContext::takeItem(const ToolbarItem* item)
{
    // Compares addresses instead of ids, because createMainItem accepts an id that is already in
    // use. Sub-items are not searched.
    for (std::vector<std::shared_ptr<ToolbarItem>>* items : {&m_mainItems, &m_utilsItems}) {
        const auto found =
            std::find_if(items->begin(), items->end(),
                         [item](const std::shared_ptr<ToolbarItem>& held) { return held.get() == item; });
        if (found != items->end()) {
            // The pointer is moved out before the erase so that the item survives it. The emptied
            // entry goes at once, as the lookups dereference every entry.
            std::shared_ptr<ToolbarItem> taken = std::move(*found);
            items->erase(found);
            return taken;
        }
    }
    return {};
}

void ToolbarContext::sortItems()
{
    // Both lists are sorted because the caller does not say which one holds the changed item; the
    // stable sort leaves a list that is already in order as it was.
    ToolbarItem::sortByOrder(m_mainItems);
    ToolbarItem::sortByOrder(m_utilsItems);
}

void ToolbarContext::adopt(const std::shared_ptr<ToolbarItem>& item)
{
    // The parent has to be set before this, as the address is built below it, and the address has
    // to exist before watchers receive the item.
    item->buildURI();
    itemCreated.emit(true, item);
}

} // namespace kvon::uiplatform::toolbar
