/*
 * Answers the renderer interface without a graphics device, so tool code can run its full course
 * in a test. The drawing calls report success, while RenderGeometry and OpenMenu also append what
 * they were given to public vectors that a test reads afterwards. Nothing here clears those
 * vectors, so entries pile up in call order for the renderer's whole life.
 */
#pragma once

// A navigation renderer that draws nothing and picks in software (the
// base's ray casting), with label icons it makes and counts, and the menus
// it was asked to open.

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>

#include <string>
#include <vector>

class NadrixTestRenderer : public Gyrant::Renderer {
public:
    bool Create() override { return true; }
    bool Destroy() override { return true; }
    bool LoadTexture(Gyrant::TextureID) override { return true; }
    void ReleaseTexture(Gyrant::TextureID) override {}
    bool BeginRender(const Gyrant::Box2&, const Gyrant::CameraParameters&, RenderMode) override { return true; }
    bool EndRender() override { return true; }
    bool RenderGeometry(unsigned count, const float*, const float*, const MaterialParams* material) override
    {
        // A null material is recorded as a default one, so the entry is complete either way. The
        // two float arrays are not kept, only their count.
        drawn.push_back({count, material ? *material : MaterialParams()});
        return true;
    }
    bool Render(Gyrant::ResourceIcon3D*) override { return true; }
    bool Render(Gyrant::DynamicIcon2D*) override { return true; }
    bool Render(Gyrant::ResourceIcon2D*) override { return true; }
    // Id 7 gives "String 7", so different ids give different texts without any resources.
    std::wstring LoadStringResource(int id) override { return L"String " + std::to_wstring(id); }
    Gyrant::PixelIcon2D* CreateImageData(Gyrant::TextureID) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreateSceneScreenshot(int, int, const Gyrant::CameraParameters&) override
    {
        return nullptr;
    }
    Gyrant::DynamicIcon2D* CreateTextLabel(const wchar_t*, float, int, int) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreateTooltip(const wchar_t*) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreateTooltipHUD(const wchar_t*) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreateMessageHUD(const wchar_t*) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreatePivotLabel(const wchar_t*) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreateMiniWheelLabel(const wchar_t*) override { return nullptr; }
    Gyrant::DynamicIcon2D* CreateUCSMenuLabel(const wchar_t*, const wchar_t*, bool, int width) override
    {
        // The first label gets id 1, the second 2. The count never goes down, so it tells how many
        // were made, not how many are alive.
        auto* icon = new Gyrant::DynamicIcon2D(++labels);
        icon->SetSize(width, 20);
        return icon;
    }
    bool DestroyIcon(Gyrant::DynamicIcon2D*& icon) override
    {
        // Deleting null does nothing, and the caller's own pointer is cleared through the
        // reference, so a second call on it is harmless.
        delete icon;
        icon = nullptr;
        return true;
    }
    bool QueryRaySceneIntersection(const Gyrant::Vector3&, const Gyrant::Vector3&, Gyrant::Vector3&) override
    {
        return false;
    }
    bool SetCursorPosition(int, int) override { return false; }
    bool OpenMenu(Gyrant::MenuID menu) override
    {
        menus.push_back(menu);
        return true;
    }
    bool OpenUCSMenu(int, int) override { return false; }

    struct Drawn {
        unsigned count;
        MaterialParams material;
    };
    std::vector<Drawn> drawn;
    std::vector<Gyrant::MenuID> menus;
    int labels = 0;

protected:
    bool SetCursorIcon(Gyrant::CursorID) override { return true; }
};
