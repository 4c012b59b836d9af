/*
 * Answers the renderer interface from memory, so a test can run widgets and then read plain lists
 * of what they requested. RenderGeometry(), the two icon overloads of Render() and SetCursor()
 * append a copy of the request, so entries stand in call order until Clear() empties the lists.
 * QuadsOf() filters the recorded geometry afterwards. Label, tooltip and bitmap factories return
 * null, and ray queries, menus and cursor placement report failure, so code under test runs its
 * paths for a renderer without those services.
 */
#pragma once

// A navigation renderer that records what the navigation widgets ask of
// it: geometry with its material, icons with their opacity, cursors and
// texture references. Icons given back are deleted; it loads and draws
// nothing.

#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

#include <string>
#include <vector>

namespace toolbartest {

class RecordingRenderer : public Gyrant::Renderer {
public:
    struct Geometry {
        unsigned count;
        std::vector<float> positions;
        MaterialParams material;
    };
    struct Image {
        int texture;
        double opacity;
        Gyrant::Vector2 centre;
    };

    bool Create() override { return true; }
    bool Destroy() override { return true; }
    bool LoadTexture(Gyrant::TextureID) override { return true; }
    void ReleaseTexture(Gyrant::TextureID) override {}
    bool BeginRender(const Gyrant::Box2&, const Gyrant::CameraParameters&, RenderMode mode) override
    {
        ++frames;
        lastMode = mode;
        return true;
    }
    bool EndRender() override { return true; }
    // Copies the positions, three floats to a vertex, so a record outlives the caller's array: a
    // count of 4 keeps 12 floats. The material is dereferenced and must not be null; the second
    // float array is ignored.
    bool RenderGeometry(unsigned count, const float* positions, const float*, const MaterialParams* material) override
    {
        geometry.push_back(Geometry{count, std::vector<float>(positions, positions + 3 * count), *material});
        return true;
    }
    bool Render(Gyrant::ResourceIcon3D*) override { return false; }
    bool Render(Gyrant::DynamicIcon2D* icon) override
    {
        dynamicImages.push_back(Image{icon->GetId(), icon->AnimatedValue(), icon->Centre()});
        return true;
    }
    // Opacity and centre are sampled at the time of the call, so an icon that animates over
    // several frames leaves one entry per frame with the values it had then.
    bool Render(Gyrant::ResourceIcon2D* icon) override
    {
        images.push_back(Image{icon->GetTexture(), icon->AnimatedValue(), icon->Centre()});
        return true;
    }
    // Puts the id into the text so a test can tell which string was asked for: id 7 gives "text
    // 7".
    std::wstring LoadStringResource(int id) override { return L"text " + std::to_wstring(id); }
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
    Gyrant::DynamicIcon2D* CreateUCSMenuLabel(const wchar_t*, const wchar_t*, bool, int) override
    {
        return nullptr;
    }
    // Takes the icon over from the caller and nulls the caller's pointer, so a second call with
    // the same variable deletes null, which does nothing.
    bool DestroyIcon(Gyrant::DynamicIcon2D*& icon) override
    {
        delete icon;
        icon = nullptr;
        return true;
    }
    bool QueryRaySceneIntersection(const Gyrant::Vector3&, const Gyrant::Vector3&, Gyrant::Vector3&) override
    {
        return false;
    }
    bool SetCursor(Gyrant::CursorID cursor) override
    {
        cursors.push_back(cursor);
        return true;
    }
    bool SetCursorPosition(int, int) override { return false; }
    bool OpenMenu(Gyrant::MenuID) override { return false; }
    bool OpenUCSMenu(int, int) override { return false; }

    // Leaves frames and lastMode as they are, so a frame count runs on across a Clear().
    void Clear()
    {
        geometry.clear();
        images.clear();
        dynamicImages.clear();
        cursors.clear();
    }
    // Filled quads whose colour and opacity match.
    std::vector<Geometry> QuadsOf(float red, float green, float blue) const
    {
        std::vector<Geometry> found;
        for (const Geometry& g : geometry) {
            // Colours are compared without tolerance: pass the very float values the widget puts
            // in its material.
            if (g.count == 4 && g.material.drawMode == Solid && g.material.red == red && g.material.green == green &&
                g.material.blue == blue)
                found.push_back(g);
        }
        return found;
    }

    std::vector<Geometry> geometry;
    std::vector<Image> images;
    std::vector<Image> dynamicImages; // texture is the icon's id
    std::vector<int> cursors;
    int frames = 0;
    RenderMode lastMode = Scene;

protected:
    bool SetCursorIcon(Gyrant::CursorID) override { return true; }
};

} // namespace toolbartest
