#pragma once

// The canvas toolbar's movie, "Toolbar.swf": a bar over the top of a studio
// view that shows the window's toolbar (ToolbarFeature): the home button,
// the window's Undo and Redo and a "Model" menu of its model file commands
// (New, Open, Save As, Close) when the window has them, one button per main item, whose menu (under a band of its group's colour) holds its sub-items (groups as
// sub-menus, commands as entries), and the utility items at the end. A
// click on an entry clicks its toolbar item, which runs the command bound
// to it, once the event loop is back (the command may close the view and
// the movie with it). It follows the items' texts, tooltips, enabled and toggled states
// each time the application refreshes its actions.
//
// Keyboard: F10 (or a click) puts the focus on the bar; Left and Right move
// along it, Down, Return or Space open a button's menu, Escape gives the
// focus back to the view. Menu entries show the shortcuts of their actions.
//
// Main thread only.

#include <Oriv_Flarex/FlarexMovie.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace kvon::uiplatform::toolbar {
class ToolbarFeature;
class ToolbarItem;
} // namespace kvon::uiplatform::toolbar

namespace kvon {

class CanvasToolbarMovie : public FlarexMovie {
    Q_OBJECT

public:
    static constexpr const char* MOVIE = "Toolbar.swf";

    explicit CanvasToolbarMovie(const std::shared_ptr<uiplatform::toolbar::ToolbarFeature>& feature,
                                QWidget* parent = nullptr);
    ~CanvasToolbarMovie() override;

    // Registers the movie with the movie layer (once): it plays the toolbar
    // feature registered at the time a gizmo asks for it.
    static void Register();

    // Rebuilds the bar when the toolbar's items changed, then takes their states.
    void syncUI() override;
    // Top left, a margin from the edges, never wider than the view.
    QRect placement(const QSize& canvas) const override;

    // The bar's buttons, home first.
    std::vector<QToolButton*> buttons() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void displayScaleChanged(double scale) override;

private:
    using Item = uiplatform::toolbar::ToolbarItem;

    void rebuild();
    void scheduleRebuild();
    std::string signature() const;
    QToolButton* addButton(const std::shared_ptr<Item>& item);
    QToolButton* addCommandButton(const char* name);
    void addFileMenu();
    void fillMenu(QMenu* menu, const std::shared_ptr<Item>& item);
    void takeStates();
    void focusButton(int step);

    std::weak_ptr<uiplatform::toolbar::ToolbarFeature> m_feature;
    QHBoxLayout* m_layout = nullptr;
    std::vector<std::pair<QToolButton*, std::weak_ptr<Item>>> m_buttons;
    // Buttons of the window's own commands, with the command's name.
    std::vector<std::pair<QToolButton*, const char*>> m_commandButtons;
    std::string m_signature;
    bool m_rebuildPending = false;
    signals::connection m_itemCreated;
};

} // namespace kvon
