#pragma once

// The keeper of one 3-D view's feature tooltip windows. It shows a window
// for a feature on request (hover, sticky, the editor's preview), one window
// per feature, next to the mouse; hides and shows them all; and hides them
// while the view renders off screen.
//
// Windows add and remove themselves (their constructor and destructor);
// the manager deletes those still listed when it goes. Every operation on
// the windows holds one recursive lock shared by all managers: deleting a
// window under it makes the window unregister itself, which locks again.
// Main thread only (the windows are widgets).

#include <Framework/Widgets/ToolTipUI.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <QString>

#include <mutex>
#include <set>

class QWidget;

namespace kvon {

class BrivoView;
class ToolTipProcessor;

class TooltipManager {
public:
    TooltipManager(BrivoView* view, ToolTipProcessor* processor);
    ~TooltipManager();
    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void AddToolTip(ToolTipUI* tooltip);
    void RemoveToolTip(ToolTipUI* tooltip);
    // Deletes every listed window; the list is empty afterwards.
    void RemoveAllTooltips();
    // Re-reads the text of the feature's window, if any (after the user
    // edited a tooltip definition).
    void RefreshToolTip(const ClassFeatureID& id);

    // The feature's tooltip text from the model; null (nothing shown) when
    // the feature has none.
    ToolTipUI* showTooltip(const ClassFeatureID& id, QWidget* parent, ToolTipUI::Appearance appearance);
    // A window of that feature with that appearance already there is
    // returned as it is, and so is a sticky one; another is closed and a
    // new window shows the text next to the mouse. Null when the
    // application makes no window. Parent null: the main window.
    ToolTipUI* showTooltip(const QString& text, QWidget* parent, ToolTipUI::Appearance appearance,
                           const ClassFeatureID& id);
    // Shows every window (clearing the manager's hiding) or hides every one
    // as a plain widget (the hiding flag stays).
    void showTooltips(bool show);

    // Brackets an off-screen rendering: every window is hidden and new texts are set synchronously (a window can
    // be painted into the very next frame); the end shows again the
    // windows not hidden with hideToolTip.
    void beginOfflineMode();
    void endOfflineMode();
    bool isOfflineMode() const;

private:
    ToolTipUI* findToolTip(const ClassFeatureID& id) const;

    static std::recursive_mutex& lock();

    BrivoView* m_view;
    ToolTipProcessor* m_processor;
    std::set<ToolTipUI*> m_tooltips;
    bool m_offline = false;
};

} // namespace kvon
