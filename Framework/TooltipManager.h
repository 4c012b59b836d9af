#pragma once

// The keeper of one 3-D view's feature tooltip windows. It shows a window
// for a feature on request (hover, sticky, the editor's preview), one window
// per feature, next to the mouse; hides and shows them all; pops up windows
// by itself for the nearest points of interest (annotations with a
// proximity radius) while the active view has proximity tooltips on, and
// keeps them beside their points as the camera moves; and, while the view
// renders off screen, hides the windows and paints them into each frame.
//
// Windows add and remove themselves (their constructor and destructor);
// the manager deletes those still listed when it goes. Every operation on
// the windows holds one recursive lock shared by all managers: deleting a
// window under it makes the window unregister itself, which locks again.
// Main thread only (the windows are widgets).

#include <Framework/Widgets/ToolTipUI.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_VisAPI/ICanvasOfflineRenderCallback.h>
#include <Oriv_Visualization/Annotation.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QPointF>
#include <QString>

#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QWidget;

namespace kvon {

class BrivoCamera;
class BrivoView;
class ICamera;
class ToolTipProcessor;

class TooltipManager : public ICanvasOfflineRenderCallback {
public:
    // At most this many points of interest, the nearest ones.
    static constexpr size_t maxPointsOfInterest = 50;

    TooltipManager(BrivoView* view, ToolTipProcessor* processor);
    ~TooltipManager() override;
    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void AddToolTip(ToolTipUI* tooltip);
    void RemoveToolTip(ToolTipUI* tooltip);
    // Deletes every listed window; the list is empty afterwards.
    void RemoveAllTooltips();
    // Re-reads the text of the feature's window, if any (after the user
    // edited a tooltip definition); the next frame looks for points of
    // interest again.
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

    // Once a frame, with the canvas size: when the camera moved, the points
    // of interest are looked for again (when popping up is on) and their
    // windows pinned beside them. Off screen the frozen camera of
    // beginOfflineMode stands in for the view's.
    void updatePOIs(int width, int height);
    bool autoPopupEnabled() const;
    void setAutoPopupEnabled(bool enabled);
    // Nearest first.
    std::vector<Annotation> pointsOfInterest() const;

    // Paints the windows of the points of interest, farthest first, into an
    // RGBA8 frame at their points as the view's camera sees them in a frame
    // of that size; windows the user hid are left out. Any other format is
    // logged and left as it is. GUI thread (it renders widgets).
    void PostprocessFrame(IImage& frame, double time) override;

    // Where a w x h box goes beside the screen point (px, py) of a W x H
    // canvas: right of and below it, 10 pixels off, on the other side where
    // it would leave the canvas, never nearer than 10 to the top or left;
    // for a point beyond the right (bottom) edge, flush with that edge.
    static QPointF placeBox(double px, double py, double w, double h, double W, double H);

private:
    ToolTipUI* findToolTip(const ClassFeatureID& id) const;
    // The points of interest seen by `camera`, their windows opened and
    // closed (when popping up is on) and pinned in a width x height canvas.
    void refreshPOIs(const ICamera& camera, int width, int height);
    void autoPopup(const ICamera& camera);
    void updatePositions(const ICamera& camera, int width, int height);

    static std::recursive_mutex& lock();

    BrivoView* m_view;
    ToolTipProcessor* m_processor;
    std::set<ToolTipUI*> m_tooltips;
    std::vector<Annotation> m_pois;
    ViewPoint m_lastViewPoint;
    std::unique_ptr<BrivoCamera> m_offscreenCamera; // offline mode only
    bool m_autoPopup = true;
    bool m_offline = false;
};

} // namespace kvon
