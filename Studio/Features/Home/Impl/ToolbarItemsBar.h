#pragma once

// The home toolbar's items drawn as Qt buttons, in the place the toolbar
// movie would play (there is no movie player here): one button per item,
// its text, icon, tooltip and enabled state taken from the item, and a menu
// of the sub-items for an item that has them. A click activates the item
// once the event loop is back, since its command may take the home screen
// away. Main thread only.

#include <signals.h>

#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace kvon::uiplatform::toolbar {
class ToolbarContext;
class ToolbarItem;
} // namespace kvon::uiplatform::toolbar

namespace kvon {

class ToolbarItemsBar : public QWidget {
public:
    using Item = uiplatform::toolbar::ToolbarItem;

    explicit ToolbarItemsBar(QWidget* parent = nullptr);
    ~ToolbarItemsBar() override;

    // Draws `leading` first, then the context's main items; rebuilt when the
    // context makes an item or a shown item changes. The context must
    // outlive the bar.
    void showItems(const std::shared_ptr<Item>& leading, uiplatform::toolbar::ToolbarContext& context);
    // Asks for a rebuild once the event loop is back (an item was removed).
    void scheduleRebuild();
    void rebuild();

    // The bar's buttons, in order.
    std::vector<QToolButton*> buttons() const;

private:
    QToolButton* addButton(const std::shared_ptr<Item>& item);
    void watch(const std::shared_ptr<Item>& item);

    QHBoxLayout* m_layout = nullptr;
    std::shared_ptr<Item> m_leading;
    uiplatform::toolbar::ToolbarContext* m_context = nullptr;
    // Held so the watched properties outlive their connections.
    std::vector<std::shared_ptr<Item>> m_shown;
    std::vector<QToolButton*> m_buttons;
    signals::connections m_itemConnections;
    signals::connection m_itemCreated;
    bool m_rebuildPending = false;
};

} // namespace kvon
