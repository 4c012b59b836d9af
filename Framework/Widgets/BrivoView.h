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

#include <string>

namespace kvon {

class BrivoGraphicsContext;
class Tool;
class ToolManager;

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

private:
    ToolManager* m_toolManager;
    bool m_cameraNavigation = true;
};

} // namespace kvon
