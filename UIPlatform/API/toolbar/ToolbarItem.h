#pragma once

// One button of the canvas toolbar: a main item of the toolbar, a utility
// item or a sub-item of another item (a group holds its panels, a panel or a
// button that opens a menu holds its entries as sub-items). Its address is
// its parent's followed by its id. An item bound to a command follows the
// command's enabled and toggled states and triggers it when clicked. No
// movie draws the toolbar here, so nothing on screen raises `clicked`;
// whoever stands in for the user's click raises it.
// Main thread only.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform::toolbar {

class ToolbarItem : public widget::Widget {
public:
    // `id` becomes the item's name when it is a valid UI name (letters,
    // digits and "_"); an item with another id gets no address.
    ToolbarItem(const std::string& id, const std::string& text, const std::string& icon);
    ~ToolbarItem() override;

    std::string getType() const override;
    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override;

    const std::string& getId() const { return m_id; }
    // Sub-items are kept sorted by order; equal orders keep creation order.
    int getOrder() const { return m_order; }
    // Moves the item among its siblings (the sub-items of its parent, or the
    // main or utility items of its toolbar) to where the order puts it.
    void setOrder(int order);

    // A new sub-item placed by `order` (INT_MAX: last), announced by the
    // toolbar that holds this item; empty when a sub-item has that id already.
    std::shared_ptr<ToolbarItem> createSubItem(const std::string& id, const std::string& text,
                                               const std::string& icon, int order = INT_MAX);
    std::vector<std::shared_ptr<ToolbarItem>> getSubItems() const;
    // The first sub-item of that id, or empty.
    std::shared_ptr<ToolbarItem> getSubItem(const char* id) const;

    // Takes the item out of its parent (context or item); the caller's
    // reference keeps it alive. False when it has no parent.
    bool remove();

    std::shared_ptr<Property> text() const { return m_text; }
    std::shared_ptr<Property> icon() const { return m_icon; }
    std::shared_ptr<Property> toggled() const { return m_toggled; }
    std::shared_ptr<Property> enabled() const { return m_enabled; }
    bool setText(const std::string& text);
    bool setToggled(bool toggled);
    bool setIcon(const std::string& icon);
    bool setEnabled(bool enabled);
    // The icon is drawn for a dark background ("hasDarkIcon").
    bool setHasDarkIcon(bool dark);
    std::shared_ptr<Property> hasDarkIcon() const { return m_hasDarkIcon; }
    // The colour of a main item's group, 0xRRGGBB ("color"); none until set.
    std::shared_ptr<Property> color() const { return m_color; }
    bool setColor(int rgb);

    // Kept in the "tooltip" property: the item has no Qt widget.
    std::string getToolTip() const override;
    bool setToolTip(const std::string& text) override;

    // False when the item is bound to that command already (bind) or not
    // bound to it (unbind).
    bool bind(service::Command& command) override;
    bool unbind(service::Command& command) override;

    // The user activated the item.
    signals::signal<void()> clicked;

private:
    friend class ToolbarContext;

    struct BoundCommand {
        service::Command* command;
        // Tells whether the command still lives: the property expires or
        // loses its owner when the command goes.
        std::weak_ptr<Property> commandEnabled;
        signals::connection click;
    };

    // The sub-item taken out of this item's list, or empty.
    std::shared_ptr<ToolbarItem> takeSubItem(const ToolbarItem* item);
    // Sorted by order again, equal orders in their present sequence.
    static void sortByOrder(std::vector<std::shared_ptr<ToolbarItem>>& items);

    std::string m_id;
    int m_order = INT_MAX;
    std::vector<std::shared_ptr<ToolbarItem>> m_subItems;
    std::shared_ptr<Property> m_text;
    std::shared_ptr<Property> m_icon;
    std::shared_ptr<Property> m_toggled;
    std::shared_ptr<Property> m_enabled;
    std::shared_ptr<Property> m_toolTip;
    std::shared_ptr<Property> m_hasDarkIcon;
    std::shared_ptr<Property> m_color;
    std::vector<BoundCommand> m_boundCommands;
};

} // namespace kvon::uiplatform::toolbar
