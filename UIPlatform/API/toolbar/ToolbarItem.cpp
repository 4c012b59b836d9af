/*
 * Builds a tree of toolbar items whose text, icon, colour and state are kept as properties. A
 * parent owns its sub-items through shared pointers and keeps them sorted by order. An item
 * reaches the list that holds it through getParent, which is how setOrder and remove work, while
 * createSubItem climbs the same way to the context that announces new items. bind ties a command
 * to the item in both directions: the command's enabled and toggled values flow into the item, and
 * a click triggers the command.
 */
#include "ToolbarItem.h"

#include "ToolbarContext.h"

#include <UIPlatform/API/Command.h>

#include <algorithm>

namespace kvon::uiplatform::toolbar {

ToolbarItem::ToolbarItem(const std::string& id, const std::string& text, const std::string& icon)
    : m_id(id)
{
    setName(id);
    m_text = createProperty("text", Dom(text), Property::ReadWrite);
    m_icon = createProperty("icon", Dom(icon), Property::ReadWrite);
    m_toggled = createProperty("toggled", Dom(false), Property::ReadWrite);
    m_enabled = createProperty("enabled", Dom(true), Property::ReadWrite);
    m_toolTip = createProperty("tooltip", Dom(std::string()), Property::ReadWrite);
    m_hasDarkIcon = createProperty("hasDarkIcon", Dom(false), Property::ReadWrite);
    // An empty Dom stands for no colour; setColor always stores a number, so it cannot bring this
    // state back.
    m_color = createProperty("color", Dom(), Property::ReadWrite);
}

ToolbarItem::~ToolbarItem()
{
    // A click handler may take the item off the toolbar and drop it while
    // `clicked` is still being raised: waiting for that handler would never end.
    clicked.disconnect_all(false);
}

std::string ToolbarItem::getType() const
{
    return "ToolbarItem";
}

std::vector<std::shared_ptr<widget::UIObject>> ToolbarItem::getChildObjects() const
{
    return std::vector<std::shared_ptr<widget::UIObject>>(m_subItems.begin(), m_subItems.end());
}

// Answers empty when a sibling already has the id. Empty ids are exempt from that test and may
// repeat.
std::shared_ptr<ToolbarItem> ToolbarItem::createSubItem(const std::string& id, const std::string& text,
                                                        const std::string& icon, int order)
{
    // Siblings never share an id: it is the last step of their addresses.
    if (!id.empty() && std::any_of(m_subItems.begin(), m_subItems.end(),
                                   [&id](const std::shared_ptr<ToolbarItem>& sibling) { return sibling->m_id == id; }))
        return {};
    auto item = std::make_shared<ToolbarItem>(id, text, icon);
    item->m_order = order;
    // Finds the first sibling with a greater order, so equal orders keep creation order: 20 put
    // into 10, 20, 20, 30 goes in front of the 30. This relies on the list being sorted already.
    const auto at = std::upper_bound(m_subItems.begin(), m_subItems.end(), order,
                                     [](int value, const std::shared_ptr<ToolbarItem>& sibling) {
                                         return value < sibling->m_order;
                                     });
    m_subItems.insert(at, item);
    item->setParent(this);

    ToolbarContext* context = nullptr;
    // Climbs to the nearest context, however deep the item sits. For a sub-item of a main item the
    // first step already reaches it.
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
    // Returns a copy, so a caller can add or remove sub-items while looping over the result.
    return m_subItems;
}

std::shared_ptr<ToolbarItem> ToolbarItem::getSubItem(const char* id) const
{
    if (!id)
        return {};
    for (const std::shared_ptr<ToolbarItem>& item : m_subItems)
        if (item->m_id == id)
            return item;
    return {};
}

void ToolbarItem::sortByOrder(std::vector<std::shared_ptr<ToolbarItem>>& items)
{
    // Has to be stable, or items of equal order could change places whenever one item's order is
    // set.
    std::stable_sort(items.begin(), items.end(),
                     [](const std::shared_ptr<ToolbarItem>& a, const std::shared_ptr<ToolbarItem>& b) {
                         return a->m_order < b->m_order;
                     });
}

void ToolbarItem::setOrder(int order)
{
    if (order == m_order)
        return;
    m_order = order;
    // Without a parent both casts give null and only the stored order changes.
    widget::UIObject* parent = getParent();
    if (auto* item = dynamic_cast<ToolbarItem*>(parent))
        sortByOrder(item->m_subItems);
    else if (auto* context = dynamic_cast<ToolbarContext*>(parent))
        context->sortItems();
}

std::shared_ptr<ToolbarItem> ToolbarItem::takeSubItem(const ToolbarItem* item)
{
    const auto found = std::find_if(m_subItems.begin(), m_subItems.end(),
                                    [item](const std::shared_ptr<ToolbarItem>& sub) { return sub.get() == item; });
    if (found == m_subItems.end())
        return {};
    // Taken out before the erase, which could otherwise destroy the item when the list holds the
    // last reference.
    std::shared_ptr<ToolbarItem> taken = std::move(*found);
    m_subItems.erase(found);
    return taken;
}

bool ToolbarItem::remove()
{
    widget::UIObject* parent = getParent();
    // Keeps the item alive until the end of this method, once the list has given up its reference.
    std::shared_ptr<ToolbarItem> self;
    if (auto* item = dynamic_cast<ToolbarItem*>(parent))
        self = item->takeSubItem(this);
    else if (auto* context = dynamic_cast<ToolbarContext*>(parent))
        self = context->takeItem(this);
    // Reached without a parent, and also for the home button: its parent is the context, but
    // neither of the context's lists holds it. The parent then stays as it was.
    if (!self)
        return false;
    // `self` may be the last reference: nothing touches the item after it.
    setParent(nullptr);
    return true;
}

bool ToolbarItem::setText(const std::string& text)
{
    return m_text->setValue(Dom(text));
}

bool ToolbarItem::setToggled(bool toggled)
{
    return m_toggled->setValue(Dom(toggled));
}

bool ToolbarItem::setIcon(const std::string& icon)
{
    return m_icon->setValue(Dom(icon));
}

bool ToolbarItem::setEnabled(bool enabled)
{
    return m_enabled->setValue(Dom(enabled));
}

bool ToolbarItem::setHasDarkIcon(bool dark)
{
    return m_hasDarkIcon->setValue(Dom(dark));
}

bool ToolbarItem::setColor(int rgb)
{
    // Keeps the low 24 bits, so 0x1FF8800 is stored as 0xFF8800.
    return m_color->setValue(Dom(rgb & 0xFFFFFF));
}

std::string ToolbarItem::getToolTip() const
{
    const Dom& value = m_toolTip->getValue();
    // The property is writable from outside as well, so its value need not be a string; anything
    // else reads as no tooltip.
    return value.isString() ? value.asString() : std::string();
}

bool ToolbarItem::setToolTip(const std::string& text)
{
    return m_toolTip->setValue(Dom(text));
}

bool ToolbarItem::bind(service::Command& command)
{
    // A second binding of the same command would make one click trigger it twice. Different
    // commands can be bound side by side, and a click then goes to each of them.
    for (const BoundCommand& bound : m_boundCommands)
        if (bound.command == &command)
            return false;

    command.enabled()->bindOneWay(m_enabled, true);
    command.toggled()->bindOneWay(m_toggled, true);
    // The item does not own the command, so the handler uses this weak pointer to find out whether
    // it is still there. The lock alone is not enough, since someone else may hold the property
    // longer than the command lives; the owner is compared as well before the plain pointer is
    // used.
    std::weak_ptr<Property> commandEnabled = command.enabled();
    service::Command* target = &command;
    signals::connection click = clicked.connect([target, commandEnabled] {
        const std::shared_ptr<Property> alive = commandEnabled.lock();
        if (alive && alive->getOwner() == target)
            target->trigger();
    });
    // The connection is stored with the command so that unbind can cut this one handler and leave
    // those of other commands in place.
    m_boundCommands.push_back(BoundCommand{target, std::move(commandEnabled), std::move(click)});
    return true;
}

bool ToolbarItem::unbind(service::Command& command)
{
    const auto found = std::find_if(m_boundCommands.begin(), m_boundCommands.end(),
                                    [&command](const BoundCommand& bound) { return bound.command == &command; });
    if (found == m_boundCommands.end())
        return false;
    // Undoes the three links made by bind: both properties and the click handler.
    m_enabled->unbind(command.enabled());
    m_toggled->unbind(command.toggled());
    // Does not wait for a running handler, as in the destructor: the command triggered by a click
    // may itself call unbind.
    found->click.disconnect(false);
    m_boundCommands.erase(found);
    return true;
}

} // namespace kvon::uiplatform::toolbar
