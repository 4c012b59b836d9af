#include "Tillora.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/RenderIcon.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/HeightRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/OrbitRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/PivotPickRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/RollRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/WalkRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraObserver.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

constexpr int closingMessageString = 33;

// The regions that modifiers switch between on a shared key colour.
enum RegionRole { WalkRole, WalkHeightRole, OrbitRole, RollRole, PivotPickRole };

bool hasRole(const MenuRegion& region, int role)
{
    RegionListener* listener = region.listener;
    switch (role) {
    case WalkRole: return dynamic_cast<WalkRegionListener*>(listener) != nullptr;
    case WalkHeightRole: return dynamic_cast<HeightRegionListener*>(listener) && region.type == RegionWalk;
    case OrbitRole: return dynamic_cast<OrbitRegionListener*>(listener) != nullptr;
    case RollRole: return dynamic_cast<RollRegionListener*>(listener) != nullptr;
    case PivotPickRole: return dynamic_cast<PivotPickRegionListener*>(listener) != nullptr;
    }
    return false;
}

// Counts in tenths, robust against binary fractions just below a step.
double floorTenths(double x)
{
    return std::floor(x + 1e-9) / 10.0;
}

double ceilTenths(double x)
{
    return std::ceil(x - 1e-9) / 10.0;
}

} // namespace

Tillora::Tillora() : rewindHistory(new RewindHistory()), firstContact(new TrackMenu())
{
    static const int pictures[10] = {77, 78, 79, 80, 81, 82, 84, 85, 86, 87};
    for (int i = 0; i < 10; ++i)
        firstContactPictures[i] = new ResourceIcon2D(TextureID(pictures[i]));
    for (TrackMenu*& wheel : wheels)
        wheel = new TrackMenu();
    rewindHistory->SetThumbnailSize(64);
    rewindHistory->SetThumbnailGap(4);
    static const Vector3 keys[11] = {{1, 0, 0},   {0, 0, 0.5}, {0, 1, 1}, {0.5, 0, 0},   {0, 0.5, 0},  {1, 1, 0},
                                     {0, 1, 0},   {1, 0, 1},   {0, 0, 1}, {0.5, 0.5, 0}, {0.5, 0, 0.5}};
    std::copy(std::begin(keys), std::end(keys), std::begin(firstContactKeys));
}

Tillora::~Tillora()
{
    for (TrackMenu* wheel : wheels)
        delete wheel;
    delete firstContact;
    delete rewindHistory;
    for (ResourceIcon2D* picture : firstContactPictures)
        delete picture;
    observers.clear();
}

void Tillora::SetCameraOperations(CameraOperations* operations)
{
    cameraOperations = operations;
    for (TrackMenu* wheel : wheels)
        wheel->SetCameraOperations(operations);
    if (firstContact)
        firstContact->SetCameraOperations(operations);
    rewindHistory->SetCameraOperations(operations);
    closeHUDTimer.target = operations;
}

void Tillora::SetRenderer(Renderer* renderer_)
{
    renderer = renderer_;
    for (TrackMenu* wheel : wheels)
        wheel->SetRenderer(renderer_);
    if (firstContact)
        firstContact->SetRenderer(renderer_);
    rewindHistory->SetRenderer(renderer_);
}

PivotBall* Tillora::CreatePivotBall()
{
    auto* ball = new PivotBall();
    ball->cameraOperations = cameraOperations;
    ball->renderer = renderer;
    return ball;
}

bool Tillora::Create()
{
    if (renderer)
        hudMessage = renderer->AcquireIcon(closingMessageString);
    bool result = true;
    if (!pivotBall) {
        pivotBall = CreatePivotBall();
        if (pivotBall)
            result = pivotBall->LoadResources();
    }
    // A failing wheel leaves it and every later one empty.
    for (int type = 0; type < WheelCount && result; ++type)
        result = wheels[type]->Create() && BuildWheel(type);
    if (firstContact) {
        if (parameters.firstContactDisabled || (parameters.firstContactSeen && !parameters.showFirstContactAgain)) {
            delete firstContact;
            firstContact = nullptr;
        } else {
            firstContact->Create();
            firstContact->SetExplicitSize(false);
            result = BuildFirstContact() && result;
        }
    }
    tooltipTimer.target = this;
    ApplyParameters();
    return result;
}

void Tillora::ApplyParameters()
{
    for (int type = 0; type < WheelCount; ++type) {
        if (IsBigType(type)) {
            wheels[type]->SetSize(parameters.bigWheelSize, parameters.bigWheelSize);
        } else {
            wheels[type]->SetSize(parameters.miniWheelSize, parameters.miniWheelSize);
            // A small wheel marks the pointer itself.
            wheels[type]->SetCursor(parameters.miniWheelSize < 128 ? CursorHidden : CursorArrow);
        }
    }
    parameters.bigWheelOpacity = float(parameters.bigWheelOpacity);
    parameters.miniWheelOpacity = float(parameters.miniWheelOpacity);
    for (int type = 0; type < WheelCount; ++type)
        wheels[type]->SetOpacity(float(IsBigType(type) ? parameters.bigWheelOpacity : parameters.miniWheelOpacity));
    if (cameraOperations) {
        Tween& speed = cameraOperations->GetApplicationParameters().walkSpeed;
        speed.SetValue(speed.Value() * parameters.walkSpeed);
    }
}

bool Tillora::Destroy()
{
    tooltipTimer.Stop();
    rewindHistory->Clear();
    bool result = true;
    for (int type = 0; type < WheelCount && result; ++type)
        result = wheels[type]->Destroy();
    if (result && firstContact)
        result = firstContact->Destroy();
    if (shownPicture && renderer)
        renderer->ReleaseTextureReference(shownPicture->GetTexture());
    shownPicture = nullptr;
    if (pivotBall) {
        pivotBall->ReleaseResources();
        delete pivotBall;
        pivotBall = nullptr;
    }
    if (hudMessage && renderer)
        renderer->ReleaseIcon(closingMessageString);
    hudMessage = nullptr;
    current = nullptr;
    if (renderer)
        renderer->UpdateResources();
    return result;
}

void Tillora::Show(int type)
{
    TrackMenu* previous = current;
    if (type >= 0 && type < WheelCount) {
        current = wheels[type];
        // The new wheel's wedges follow the held modifiers.
        if (shiftHeld != current->IsShiftDown()) {
            if (shiftHeld)
                current->OnKeyDown(0);
            else
                current->OnKeyUp(0);
        }
        if (controlHeld != current->IsControlDown()) {
            if (controlHeld)
                current->OnKeyDown(1);
            else
                current->OnKeyUp(1);
        }
        lastType = type;
        if (firstContact) {
            firstContact->SetVisible(false);
            firstContact->LoadResources(false);
            firstContact->SetInteractive(false);
            Tell([](TilloraObserver* o) { o->OnFirstContactClosed(); });
        }
        tooltipTimer.Start(0.5, true);
    } else if (type == NoWheel) {
        current = nullptr;
        dragging = false;
        if (parameters.showMessages)
            closeHUDTimer.Start(3.0, false);
        if (renderer)
            renderer->SetCursor(CursorArrow);
        tooltipTimer.Stop();
    }
    const bool changed = current != previous;
    if (changed) {
        if (previous) {
            previous->SetVisible(false);
            previous->LoadResources(false);
        }
        if (renderer && current && current->IsInteractive())
            renderer->SetCursor(current->GetCursor());
    }
    if (current) {
        current->SetVisible(true);
        const int size = IsBigType(lastType) ? parameters.bigWheelSize : parameters.miniWheelSize;
        current->SetSize(size, size);
    }
    if (renderer)
        renderer->UpdateResources();
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    if (changed) {
        if (current) {
            const int shown = GetCurrentType();
            Tell([shown](TilloraObserver* o) { o->OnWheelShown(shown); });
        } else {
            Tell([](TilloraObserver* o) { o->OnWheelClosed(); });
        }
    }
}

int Tillora::GetCurrentType()
{
    for (int type = 0; type < WheelCount; ++type) {
        if (current == wheels[type])
            return type;
    }
    return NoWheel;
}

TrackMenu* Tillora::GetWheel(int type)
{
    return type >= 0 && type < WheelCount ? wheels[type] : nullptr;
}

void Tillora::DrawWithPivotBall()
{
    DrawPivotBall();
    Draw();
}

void Tillora::DrawPivotBall()
{
    if (active && current && pivotBall)
        pivotBall->Draw();
}

void Tillora::Draw()
{
    if (!active)
        return;
    if (current) {
        current->Render();
    } else if (closeHUDTimer.IsRunning() && parameters.showMessages && renderer && hudMessage) {
        // The closing message stays for a while after the wheel closes.
        TrackMenu* first = wheels[0];
        Box2 view;
        view.centre = Vector2(first->GetViewWidth() / 2.0, first->GetViewHeight() / 2.0);
        view.halfSize = view.centre;
        CameraOperations* operations = first->GetCameraOperations();
        const CameraParameters camera = operations ? operations->GetCurrentCamera() : CameraParameters();
        if (renderer->BeginRender(view, camera, Renderer::Overlay2D)) {
            hudMessage->SetPosition(Vector2(view.centre.x, hudMessage->Height()));
            renderer->Render(hudMessage);
            renderer->EndRender();
        }
    }
    if (firstContact && firstContact->IsVisible())
        firstContact->Render();
}

bool Tillora::OpenMenu()
{
    if (!active || !current || pressOnRegion)
        return false;
    return current->OpenMenu();
}

bool Tillora::MouseMove(int x, int y)
{
    if (pressOnRegion && !dragStarted && pressedRegionType >= 0) {
        dragStarted = true;
        const RegionType type = pressedRegionType;
        Tell([type](TilloraObserver* o) { o->OnRegionDragStarted(type); });
    }
    if (current)
        current->OnMouseMove(x, y);
    else if (lastType != NoWheel)
        wheels[lastType]->OnMouseMove(x, y); // the hidden wheel follows the pointer
    if (firstContact && firstContact->IsVisible()) {
        firstContact->OnMouseMove(x, y);
        FirstContactHover();
    }
    return current && current->IsInteractive() ? dragStarted : false;
}

bool Tillora::MouseDown(int x, int y)
{
    pressOnRegion = true;
    dragStarted = false;
    pressedRegionType = RegionNone;
    if (firstContact && firstContact->IsVisible()) {
        firstContact->OnMouseDown(x, y);
        if (FirstContactClick())
            return true;
    }
    if (!current || !current->IsInteractive())
        return false;
    pressedRegionType = current->GetCurrentRegion()->type;
    pressShift = current->IsShiftDown();
    pressControl = current->IsControlDown();
    current->OnMouseDown(x, y);
    dragging = true;
    pressHandled = true;
    return true;
}

bool Tillora::MouseUp(int x, int y)
{
    const bool result = pressHandled;
    pressHandled = false;
    if (pressOnRegion && pressedRegionType >= 0 && !firstContactConsumedPress) {
        const RegionType type = pressedRegionType;
        if (dragStarted)
            Tell([](TilloraObserver* o) { o->OnRegionDragEnded(); });
        else
            Tell([type](TilloraObserver* o) { o->OnRegionClicked(type); });
    }
    pressOnRegion = false;
    dragStarted = false;
    if (firstContactConsumedPress) {
        // The release of a chooser click goes nowhere else.
        firstContactConsumedPress = false;
        return result;
    }
    if (current) {
        TrackMenu* shown = current;
        shown->OnMouseUp(x, y);
        // A modifier released during the drag takes effect now.
        if (pressShift && !shown->IsShiftDown())
            KeyUp(0);
        if (pressControl && !shown->IsControlDown())
            KeyUp(1);
    }
    dragging = false;
    pressShift = false;
    pressControl = false;
    if (current && current->GetCameraOperations())
        current->GetCameraOperations()->BringPivotIntoView();
    if (firstContact && firstContact->IsVisible())
        firstContact->OnMouseUp(x, y);
    return result;
}

void Tillora::SetRegionsEnabled(int type, int role, bool enabled)
{
    TrackMenu* wheel = wheels[type];
    for (int i = 0; i < wheel->RegionCount(); ++i) {
        MenuRegion* region = wheel->GetRegion(i);
        if (hasRole(*region, role))
            region->enabled = enabled;
    }
}

bool Tillora::KeyDown(int code)
{
    if (code == 0) {
        for (int type : {int(FullNavigationWheel), int(MiniTourBuildingWheel), int(MiniFullNavigationWheel)}) {
            SetRegionsEnabled(type, WalkRole, false);
            SetRegionsEnabled(type, WalkHeightRole, true);
        }
        if (!parameters.keepUpright) {
            for (int type : {int(FullNavigationWheel), int(MiniViewObjectWheel), int(MiniFullNavigationWheel)}) {
                SetRegionsEnabled(type, OrbitRole, false);
                SetRegionsEnabled(type, RollRole, true);
            }
        }
        shiftHeld = true;
    } else if (code == 1) {
        for (int type : {int(FullNavigationWheel), int(MiniViewObjectWheel), int(MiniFullNavigationWheel)}) {
            SetRegionsEnabled(type, OrbitRole, false);
            SetRegionsEnabled(type, PivotPickRole, true);
        }
        controlHeld = true;
    } else if (code == 2) {
        return true;
    }
    if (active && current)
        Tell([code](TilloraObserver* o) { o->OnKeyDown(code); });
    if (current) {
        current->OnKeyDown(code);
        dragging = dragging && current->IsPressed();
    }
    return pressHandled;
}

bool Tillora::KeyUp(int code)
{
    if (code == 0) {
        for (int type : {int(FullNavigationWheel), int(MiniTourBuildingWheel), int(MiniFullNavigationWheel)}) {
            SetRegionsEnabled(type, WalkRole, true);
            SetRegionsEnabled(type, WalkHeightRole, false);
        }
        for (int type : {int(FullNavigationWheel), int(MiniViewObjectWheel), int(MiniFullNavigationWheel)}) {
            SetRegionsEnabled(type, OrbitRole, true);
            SetRegionsEnabled(type, RollRole, false);
        }
        shiftHeld = false;
    } else if (code == 1) {
        for (int type : {int(FullNavigationWheel), int(MiniViewObjectWheel), int(MiniFullNavigationWheel)}) {
            SetRegionsEnabled(type, OrbitRole, true);
            SetRegionsEnabled(type, PivotPickRole, false);
        }
        controlHeld = false;
    } else if (code == 2) {
        if (dragging)
            return true;
        if (current && !current->IsPressed())
            Show(NoWheel);
        else if (!current)
            Show(lastType);
        return true;
    }
    if (active && current)
        Tell([code](TilloraObserver* o) { o->OnKeyUp(code); });
    if (current)
        current->OnKeyUp(code);
    return pressHandled;
}

bool Tillora::AddObserver(TilloraObserver* observer)
{
    if (!observer)
        return false;
    observers.insert(observer);
    return true;
}

void Tillora::RemoveObserver(TilloraObserver* observer)
{
    observers.erase(observer);
}

void Tillora::SetViewSize(int width, int height)
{
    for (TrackMenu* wheel : wheels)
        wheel->SetViewSize(width, height);
    if (firstContact)
        firstContact->SetViewSize(width, height);
    rewindHistory->SetViewportSize(width, height);
    viewWidth = width;
    viewHeight = height;
}

void Tillora::SetActive(bool active_)
{
    if (active_ == active)
        return;
    active = active_;
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
}

void Tillora::SetWheelsInteractive(bool interactive)
{
    for (TrackMenu* wheel : wheels) {
        if (!wheel->IsPressed())
            wheel->SetInteractive(interactive);
    }
}

bool Tillora::IsShownWheelInteractive() const
{
    return current && current->IsInteractive();
}

bool Tillora::IsCurrentRegionFlagged() const
{
    return current && current->GetCurrentRegion()->wraps;
}

CursorID Tillora::GetCursor() const
{
    return current ? current->GetCursor() : CursorArrow;
}

void Tillora::SetLastType(int type)
{
    if (!current && type >= 0 && type < WheelCount)
        lastType = type;
}

void Tillora::SetBigWheelSize(int size)
{
    parameters.bigWheelSize = size;
    for (int type = 0; type < 4; ++type)
        wheels[type]->SetSize(size, size);
}

void Tillora::SetMiniWheelSize(int size)
{
    parameters.miniWheelSize = size;
    for (int type = 4; type < WheelCount; ++type) {
        wheels[type]->SetSize(size, size);
        wheels[type]->SetCursor(size < 128 ? CursorHidden : CursorArrow);
    }
}

void Tillora::SetBigWheelOpacity(double opacity)
{
    parameters.bigWheelOpacity = float(opacity);
    for (int type = 0; type < 4; ++type)
        wheels[type]->SetOpacity(float(opacity));
}

void Tillora::SetMiniWheelOpacity(double opacity)
{
    parameters.miniWheelOpacity = float(opacity);
    for (int type = 4; type < WheelCount; ++type)
        wheels[type]->SetOpacity(float(opacity));
}

void Tillora::ApplyWalkSpeed(double value)
{
    parameters.walkSpeed = std::clamp(value, 0.1, 50.0);
    if (cameraOperations)
        cameraOperations->GetApplicationParameters().walkSpeed.SetValue(parameters.walkSpeed);
}

void Tillora::IncreaseWalkSpeed()
{
    const double s = parameters.walkSpeed;
    ApplyWalkSpeed(s >= 0.6 ? ceilTenths(s * 12.5 - 0.1) : floorTenths(s * 10.0 + 1.0));
}

void Tillora::DecreaseWalkSpeed()
{
    const double s = parameters.walkSpeed;
    ApplyWalkSpeed(s >= 0.8 ? floorTenths(s * 8.0 + 0.1) : floorTenths((s - 0.1) * 10.0));
}

bool Tillora::HintsApply()
{
    return parameters.showMessages || IsBasicType(GetCurrentType());
}

void Tillora::ArmTool(Tool* tool, TrackMenu* menu)
{
    tool->SetCameraOperations(menu->GetCameraOperations());
    tool->SetRenderer(menu->GetRenderer());
    tool->SetRewindHistory(rewindHistory);
}

} // namespace Gyrant
