#pragma once

// The navigation wheel of one 3-D view: seven drawn wheels (one shown at a
// time, at the pointer) whose wedges start camera operations, and the
// first-contact chooser that offers them. It owns the rewind history, the
// wheels' settings and, unless the view manager installs its own, the
// pivot ball. Pixels have y up from the view's bottom left.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Tillora/MenuRegion.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraCloseHUDTimer.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraParameters.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraTooltipTimer.h>

#include <set>

namespace Gyrant {

class CameraOperations;
class DynamicIcon2D;
class PivotBall;
class Renderer;
class ResourceIcon2D;
class RewindHistory;
class TilloraObserver;
class Tool;
class TrackMenu;

// Index of a wheel; 8 is none.
enum TilloraType : int32_t {
    BasicViewObjectWheel = 0,
    BasicTourBuildingWheel = 1,
    FullNavigationWheel = 2,
    TwoDWheel = 3,
    MiniViewObjectWheel = 4,
    MiniTourBuildingWheel = 5,
    MiniFullNavigationWheel = 6,
    NoWheel = 8,
};

class Tillora {
public:
    static constexpr int WheelCount = 7;

    Tillora();
    virtual ~Tillora();

    virtual void SetCameraOperations(CameraOperations* operations);
    virtual CameraOperations* GetCameraOperations() { return cameraOperations; }
    virtual void SetRenderer(Renderer* renderer);
    virtual bool Create();
    virtual bool Destroy();
    // Shows a wheel 0-6, or closes with 8.
    virtual void Show(int type);
    virtual int GetCurrentType();
    virtual void DrawWithPivotBall();
    virtual void DrawPivotBall();
    virtual void Draw();
    virtual bool OpenMenu();
    virtual bool MouseMove(int x, int y);
    virtual bool MouseDown(int x, int y);
    virtual bool MouseUp(int x, int y);
    virtual bool KeyDown(int code);
    virtual bool KeyUp(int code);
    virtual PivotBall* CreatePivotBall();
    virtual bool BuildWheel(int type);
    virtual bool BuildFirstContact();

    static bool IsBasicType(int type) { return type < 2; }
    static bool IsBigType(int type) { return type < 4; }

    bool AddObserver(TilloraObserver* observer);
    void RemoveObserver(TilloraObserver* observer);
    void SetViewSize(int width, int height);
    void SetActive(bool active);
    bool IsActive() const { return active; }
    void SetWheelsInteractive(bool interactive);
    bool IsShownWheelInteractive() const;
    bool IsCurrentRegionFlagged() const;
    // A press on a wheel is under way: the view keeps redrawing until the release.
    bool IsHot() const { return dragging; }
    CursorID GetCursor() const;
    TilloraParameters& GetParameters() { return parameters; }
    RewindHistory* GetRewindHistory() { return rewindHistory; }
    PivotBall* GetPivotBall() { return pivotBall; }
    void SetPivotBall(PivotBall* ball) { pivotBall = ball; }
    void SetLastType(int type);
    int GetLastType() const { return lastType; }
    void SetBigWheelSize(int size);
    void SetMiniWheelSize(int size);
    void SetBigWheelOpacity(double opacity);
    void SetMiniWheelOpacity(double opacity);
    // Hints show with messages on, and always on the basic wheels.
    bool HintsApply();
    // Hands a region's tool the menu's core pointers and the history.
    void ArmTool(Tool* tool, TrackMenu* menu);
    void IncreaseWalkSpeed();
    void DecreaseWalkSpeed();
    void SetFirstContactPosition(int x, int y);
    bool IsFirstContactExpanded() const { return firstContact && expanded; }
    TrackMenu* GetFirstContactMenu() { return firstContact; }
    TrackMenu* GetWheel(int type);
    TrackMenu* GetShownWheel() { return current; }
    bool IsFamiliarPage() const { return familiarPage; }
    TextureID GetShownFirstContactPicture() const;
    bool IsHudMessageTimerRunning() const { return closeHUDTimer.IsRunning(); }
    bool IsTooltipTimerRunning() const { return tooltipTimer.IsRunning(); }

private:
    Tillora(const Tillora&) = delete;
    Tillora& operator=(const Tillora&) = delete;

    void ApplyParameters();
    void ApplyWalkSpeed(double value);
    // Switches between the alternative regions of a key colour.
    void SetRegionsEnabled(int type, int role, bool enabled);
    void ShowFirstContactPicture(int picture);
    void FirstContactHover();
    bool FirstContactClick();
    template <class F> void Tell(F f)
    {
        for (TilloraObserver* observer : observers)
            f(observer);
    }

    TilloraParameters parameters;
    bool active = true;
    Renderer* renderer = nullptr;
    TrackMenu* current = nullptr;
    TrackMenu* wheels[WheelCount] = {};
    RewindHistory* rewindHistory;
    PivotBall* pivotBall = nullptr;
    int lastType = FullNavigationWheel;
    TrackMenu* firstContact;
    CameraOperations* cameraOperations = nullptr;
    TilloraCloseHUDTimer closeHUDTimer;
    TilloraTooltipTimer tooltipTimer;
    DynamicIcon2D* hudMessage = nullptr;
    // The chooser's pictures: collapsed, expanded, the offers, per page.
    ResourceIcon2D* firstContactPictures[10] = {};
    ResourceIcon2D* shownPicture = nullptr;
    bool familiarPage = true;
    bool expanded = false;
    int viewWidth = 0;
    int viewHeight = 0;
    int anchorX = 0;
    int anchorY = 0;
    Vector3 firstContactKeys[11];
    bool firstContactConsumedPress = false;
    bool pressHandled = false;
    bool pressShift = false;
    bool pressControl = false;
    bool dragging = false;
    bool shiftHeld = false;
    bool controlHeld = false;
    bool pressOnRegion = false;
    bool dragStarted = false;
    RegionType pressedRegionType = RegionNone;
    std::set<TilloraObserver*> observers;
};

} // namespace Gyrant
