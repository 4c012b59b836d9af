#pragma once

// The Qt widget that shows the 3-D scene of a view: on the platform's view
// base (canvas, IView) it owns the view's tool stack and keeps the
// process-wide animation pause that long operations hold while they change
// the model. Rendering itself grows with the 3-D view; here the view keeps
// the state every caller relies on.
//
// Main thread only, except the animation pause count, which any thread may
// change (a generation may run on a worker thread that a progress window
// waits on).

#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <string>

namespace kvon {

class BrivoGraphicsContext;
class Tool;
class ToolManager;
class CanvasGizmoManager;
class Gizmo;
class ToolTipProcessor;
class ToolTipUI;
class TooltipManager;

class BrivoView : public BrivoViewBase {
    Q_OBJECT

public:
    explicit BrivoView(QWidget* parent = nullptr);
    ~BrivoView() override;

    using BrivoViewBase::Initialize;
    // Creates the canvas (the base) and runs PostInitialize. False when the
    // view was initialised before or the base refuses.
    bool Initialize(const wchar_t* resourceFolder, bool flag, bool cameraNavigation);
    // Empties the tool stack and releases the canvas; may run more than once.
    void UnInitialize() override;

    // --- IView ---
    // Never null for a live view.
    ToolManager* GetToolManager() override;

    // The canvas as the graphics context; null while the view has no graphics.
    BrivoGraphicsContext* GetGC() const;
    bool cameraNavigationEnabled() const;

    virtual void EmptyToolManager();

    // Gizmos of the canvas: the view draws and updates them, and deletes a
    // gizmo once it is done (see CanvasGizmoManager).
    void AddCanvasGizmo(Gizmo* gizmo);
    void RemoveCanvasGizmo(Gizmo* gizmo);
    CanvasGizmoManager* canvasGizmoManager() const;

    // The feature tooltips of this view; null before SetTooltipManager.
    TooltipManager* getTooltipManager() const;
    // The feature's tooltip next to the mouse, sticky or transient; null
    // without a tooltip manager or tooltip text.
    ToolTipUI* ShowTooltipQt(const ClassFeatureID& id, bool sticky);

    // Suspends or resumes the current tool (camera taken over by someone else).
    void SuspendKVONCameraUpdate(bool suspend);
    bool isKVONCameraUpdateSuspended() const;

    // --- Animation pause, shared by every view ---
    static void pauseAnimation();
    // Never below 0; returns the count after the call.
    static int unpauseAnimation();
    static int pauseAnimationCount();

protected:
    void PostInitialize() override;
    void closeEvent(QCloseEvent* event) override;

    Tool* CurrentTool() const;
    // A new tooltip manager for the model's tooltip processor; the previous
    // one goes with its windows.
    void SetTooltipManager(ToolTipProcessor* processor);

private:
    void deleteTooltipManager();

    ToolManager* m_toolManager;
    CanvasGizmoManager* m_canvasGizmoManager;
    TooltipManager* m_tooltipManager = nullptr;
    bool m_cameraNavigation = true;
};

} // namespace kvon
