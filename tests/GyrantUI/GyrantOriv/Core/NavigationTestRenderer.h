/*
 * Lets a test run the Qt renderer on pictures of its own: the test fills `images`, and the
 * renderer's requests arrive in AcquireImages, which looks there and counts them in `acquired`.
 */
#pragma once

// A Qt navigation renderer over a bare graphics context: texture images come
// from a table the test fills, and the application's queries answer nothing.

#include <GyrantUI/GyrantOriv/Core/QtBrivoRenderer.h>

#include <map>

class NavigationTestRenderer : public Gyrant::QtBrivoRenderer {
public:
    explicit NavigationTestRenderer(kvon::BrivoGraphicsContext* device) : QtBrivoRenderer(device) {}

    // The text depends on the id alone, so a test can paint "String 33" itself and compare.
    std::wstring LoadStringResource(int stringId) override { return L"String " + std::to_wstring(stringId); }
    Gyrant::DynamicIcon2D* CreateSceneScreenshot(int, int, const Gyrant::CameraParameters&) override
    {
        return nullptr;
    }
    bool QueryRaySceneIntersection(const Gyrant::Vector3&, const Gyrant::Vector3&, Gyrant::Vector3&) override
    {
        return false;
    }
    bool SetCursorPosition(int, int) override { return false; }
    bool OpenMenu(Gyrant::MenuID) override { return false; }
    bool OpenUCSMenu(int, int) override { return false; }

    QList<QImage> AcquireImages(Gyrant::TextureID texture) override
    {
        // The request is counted before the lookup, so one that finds nothing counts too. That is
        // how a test sees whether a failed load was tried again.
        ++acquired[texture];
        const auto it = images.find(texture);
        return it == images.end() ? QList<QImage>() : it->second;
    }

    using QtBrivoRenderer::GenerateImageFromDynamicIcon;

    std::map<int, QList<QImage>> images;
    std::map<int, int> acquired;

protected:
    bool SetCursorIcon(Gyrant::CursorID) override { return false; }
};
