#pragma once

// Turns the six axes and the buttons of a 3-D mouse into camera motion:
// motion is filtered (dead band, sensitivity, per-mode axis factors, axis
// switches) and fed to the 3-D mouse operation while the device is
// deflected; buttons run camera commands (align to a face, home, fit, roll,
// rewind, 2-D mode). Nothing creates one yet: the device drives the view
// through the application's own 3-D mouse input. Main thread only.

#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DSettings.h>

#include <cstdint>
#include <map>
#include <set>

namespace Gyrant {

class Cam3DControllerObserver;
class Cam3DControllerRewindShotObserver;
class Cam3DHideHUDTimer;
class CameraOperations;
class DynamicIcon2D;
class PivotBall;
class Renderer;
class RewindHistory;

class Cam3DController {
public:
    Cam3DController();
    virtual ~Cam3DController();

    virtual void SetPivotBall(PivotBall* ball) { pivotBall = ball; }
    virtual PivotBall* GetPivotBall() { return pivotBall; }
    virtual void SetRenderer(Renderer* renderer_) { renderer = renderer_; }
    virtual Renderer* GetRenderer() { return renderer; }
    virtual bool StartUp();
    virtual bool ShutDown();
    // Draws the heads-up message.
    virtual bool Render();
    virtual bool IsActive() { return active; }
    // Returns the previous value; disabling ends a running motion.
    virtual bool SetEnabled(bool enabled);
    virtual bool IsEnabled() { return enabled; }
    virtual void SetMode(int mode);
    virtual void ToggleTwoD();
    // Filters both vectors in place.
    virtual bool OnMotion(Vector3& translation, Vector3& rotation);
    virtual bool OnButtonDown(int button);
    virtual bool OnButtonUp(int button);
    virtual bool AlignToFace(int face);
    virtual bool FitToScene();
    virtual bool GoHome();
    virtual bool RollView(double degrees);
    virtual bool Rewind(bool forward);

    bool AddObserver(Cam3DControllerObserver* observer);
    void RemoveObserver(Cam3DControllerObserver* observer);
    // Commands 0 to 21; false above.
    bool SetButtonCommand(int button, int command);
    bool BeginMotion();
    bool EndMotion();
    // The face 0..5 the view looks along, or -1.
    int GetAlignedFace();
    void SetSensitivity(double value) { settings.sensitivity = value; }
    void SetDeadZone(double value) { settings.deadZone = value; }
    void SetPivotShowCount(int count) { settings.pivotShowCount = count; }
    void SetRotationEnabled(bool on) { settings.rotationEnabled = on; }
    void SetTranslationEnabled(bool on) { settings.translationEnabled = on; }
    void SetKeepSceneUpright(bool on) { settings.keepSceneUpright = on; }
    void SetTranslationFactors(int mode, const Vector3& factors);
    void SetRotationFactors(int mode, const Vector3& factors);
    void GetTranslationFactors(int mode, Vector3& factors) const;
    void GetRotationFactors(int mode, Vector3& factors) const;
    bool GetCenterPivotOnSelection() const;
    void SetCenterPivotOnSelection(bool on);
    bool IsUprightMode() const;
    const Cam3DSettings& GetSettings() const { return settings; }

    Cam3DSettings settings;
    std::set<Cam3DControllerObserver*> observers;
    bool enabled = true;
    CameraOperations* cameraOperations = nullptr;
    bool active = false;
    RewindHistory* rewindHistory = nullptr;
    int32_t rotationEventCount = 0;
    PivotBall* pivotBall = nullptr;
    Renderer* renderer = nullptr;
    Cam3DControllerRewindShotObserver* rewindShotObserver = nullptr;
    int32_t savedControllerMode = 0;
    bool savedKeepUpright = false;
    bool savedLevelLook = false;
    std::map<int32_t, int32_t> buttonCommands;
    int32_t modeBeforeTwoD = Object;
    DynamicIcon2D* walkWarningIcon = nullptr;
    DynamicIcon2D* flyWarningIcon = nullptr;
    DynamicIcon2D* hudIcon = nullptr;
    Cam3DHideHUDTimer* hideHUDTimer = nullptr;
    AnimationClock pivotIdleClock;

private:
    Cam3DController(const Cam3DController&) = delete;
    Cam3DController& operator=(const Cam3DController&) = delete;

    void Move(Vector3 translation, Vector3 rotation);
    bool StartRecordedShot(bool started);
    bool AlignShot(int face, double roll);
};

} // namespace Gyrant
