#pragma once

// One button of the canvas toolbar: a main item of the toolbar or a sub-item
// of another item (a button that opens a menu holds its entries as
// sub-items). Its address is its parent's followed by its id. No movie draws
// the toolbar here, so nothing on screen raises `clicked`; whoever stands in
// for the user's click raises it.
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

    // A new sub-item at `index` (INT_MAX or past the end: last), announced by
    // the toolbar that holds this item.
    std::shared_ptr<ToolbarItem> createSubItem(const std::string& id, const std::string& text,
                                               const std::string& icon, int index = INT_MAX);
    std::vector<std::shared_ptr<ToolbarItem>> getSubItems() const;

    std::shared_ptr<Property> text() const { return m_text; }
    std::shared_ptr<Property> icon() const { return m_icon; }
    std::shared_ptr<Property> toggled() const { return m_toggled; }
    bool setToggled(bool toggled);

    // The user activated the item.
    signals::signal<void()> clicked;

private:
    std::string m_id;
    std::vector<std::shared_ptr<ToolbarItem>> m_subItems;
    std::shared_ptr<Property> m_text;
    std::shared_ptr<Property> m_icon;
    std::shared_ptr<Property> m_toggled;
};

} // namespace kvon::uiplatform::toolbar
