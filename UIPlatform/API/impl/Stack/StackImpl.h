#pragma once

// Qt side of the stack: owns the column (StackQWidget), keeps the docked
// panels in ascending sort-key order, docks panels into the column
// (swallow) and gives them back as floating panels (release), keeps the
// order when a docked panel's key changes, answers where a dragged panel
// would dock, and turns the column's events into notifications for Stack.

#include <UIPlatform/API/WidgetImpl.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <signals.h>

#include <QPointer>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
class StackQWidget;
}
namespace kvon::uiplatform::panel {
class Panel;
}
namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon::uiplatform::stack {

class AnalysisHubImpl;

class StackImpl : public kvon::WidgetImpl {
public:
    using Panel = panel::Panel;

    explicit StackImpl(std::shared_ptr<widget::Widget> root);
    ~StackImpl() override;

    QWidget* getQWidget() const override;
    void show() override;
    void hide() override;
    void applyStyle() override;

    StackQWidget* getStackQWidget() const;
    // The hub's container over the column's hub widget; the Stack takes it
    // once, null afterwards.
    std::unique_ptr<AnalysisHubImpl> takeAnalysisHubImpl();

    // Panels.
    void swallow(Panel* panel, Panel* reference, bool after);
    void release(Panel* panel);
    size_t size() const { return m_panels.size(); }
    bool empty() const { return m_panels.empty(); }
    // std::out_of_range past the end.
    Panel* at(size_t index) const;
    // Null when the stack is empty.
    Panel* front() const { return m_panels.empty() ? nullptr : m_panels.front().panel; }
    Panel* back() const { return m_panels.empty() ? nullptr : m_panels.back().panel; }
    bool find(const Panel* panel, size_t* index) const;
    // Exchanges places and sort keys; std::out_of_range (nothing changed)
    // for an index past the end.
    void swap(size_t i, size_t j);
    void moveUp(size_t i);
    void moveDown(size_t i);
    // Where a panel dropped at `point` (screen) docks: next to `reference`,
    // after it or before; a null reference docks at the end of an empty
    // stack. False when the point is off the shown column. `indicator`
    // (may be null) gets the insertion marker's box.
    bool findReference(const Vec<2, int>& point, Panel*& reference, bool& after, BBox<2, int>* indicator) const;
    void panelDraggingStarted();
    void panelDraggingEnded();

    // The remembered states of Stack::storePreviousStates.
    struct PreviousStates {
        bool autohide = false;
        bool autohideButtonEnabled = true;
        bool manageButtonEnabled = true;
        bool stored = false;
    };
    PreviousStates previousStates;

    // The user moved the column: its new top-left corner on screen.
    signals::signal<void(const Vec<2, int>&)> moveFinished;
    signals::signal<void()> geometryChanged;
    signals::signal<void(bool)> manageButtonToggled;
    signals::signal<void(bool)> autoHideButtonToggled;
    signals::signal<void(const std::string&)> navigationItemSelected;
    signals::signal<void()> manageModeCancelClicked;
    signals::signal<void()> manageModeSaveClicked;
    signals::signal<void()> manageModeResetClicked;

private:
    struct Entry {
        Panel* panel = nullptr;
        QPointer<QWidget> widget;
        signals::connection destroyed;
        signals::connection keyChanged;
    };

    void onVisibilityChanging(bool visible, bool* cancel);
    void onAssetNameEdited(const std::string& name);
    void onPanelDestroyed(const Panel* panel);
    void resort(Panel* panel);
    void swapEntries(size_t i, size_t j);
    static void Float(QWidget* widget);
    static void DropEntry(Entry& entry);

    QPointer<StackQWidget> m_column;
    std::unique_ptr<AnalysisHubImpl> m_analysisHubImpl;
    std::vector<Entry> m_panels;
    bool m_changingVisibility = false;
    bool m_keepOrder = true;
    signals::connections m_columnConnections;
};

} // namespace kvon::uiplatform::stack
