#pragma once

// A navigation wheel over a camera held in memory and the device-free
// renderer, with helpers that put the pointer on a wedge's key colour.

#include "Core/FakeCameraOperations.h"
#include "WheelTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraObserver.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wheeltest {

// Key colours of the layouts' wedges.
const Gyrant::Vector3 fullOrbit(0, 0, 1), fullZoom(1, 1, 0), fullPan(0, 1, 0), fullLook(0, 0, 0.5),
    fullWalk(0.5, 0, 0), fullUpDown(0, 0.5, 0), fullRewind(1, 0, 0), fullClose(0, 1, 1), fullMenu(0.5, 0, 0.5),
    tourForward(0, 1, 0), tourUpDown(1, 1, 0);

// Logs the wheel's notifications as words.
class LogObserver : public Gyrant::TilloraObserver {
public:
    void OnWheelShown(int type) override { log.push_back("shown " + std::to_string(type)); }
    void OnWheelClosed() override { log.push_back("closed"); }
    void OnRegionClicked(Gyrant::RegionType type) override { log.push_back("clicked " + std::to_string(type)); }
    void OnRegionDragStarted(Gyrant::RegionType type) override { log.push_back("drag " + std::to_string(type)); }
    void OnRegionDragEnded() override { log.push_back("drag ended"); }
    void OnFirstContactChoice(int code) override { log.push_back("choice " + std::to_string(code)); }
    void OnFirstContactClosed() override { log.push_back("chooser closed"); }
    void OnFirstContactExpanded() override { log.push_back("expanded"); }
    void OnFirstContactCollapsed() override { log.push_back("collapsed"); }
    std::vector<std::string> log;
};

// A view point well inside the area of a key colour on the menu's map.
inline Gyrant::Vector2 keyPointOf(Gyrant::TrackMenu* menu, Gyrant::Vector3 key)
{
    Gyrant::PixelIcon2D* map = menu->GetRegionMap();
    const Gyrant::Box2 box = map->Box();
    auto matches = [&](double x, double y) {
        Gyrant::Vector3 c;
        return map->GetColorAt(Gyrant::Vector2(x, y), c) && (c - key).Length() < 0.01;
    };
    for (int y = int(box.Min().y); y <= int(box.Max().y); ++y)
        for (int x = int(box.Min().x); x <= int(box.Max().x); ++x) {
            bool inside = true;
            for (int dy = -4; dy <= 4 && inside; dy += 4)
                for (int dx = -4; dx <= 4 && inside; dx += 4)
                    inside = matches(x + dx, y + dy);
            if (inside)
                return Gyrant::Vector2(x, y);
        }
    ADD_FAILURE() << "no pixel of the key colour";
    return Gyrant::Vector2();
}

struct WheelFixture : ::testing::Test {
    gyranttest::FakeCameraOperations operations;
    WheelTestRenderer renderer;
    Gyrant::Tillora wheel;
    LogObserver observer;
    static constexpr int viewWidth = 800;
    static constexpr int viewHeight = 600;

    void SetUp() override
    {
        oriv::test::app(); // the pictures are painted with fonts
        operations.applicationCamera = gyranttest::frontCamera();
        operations.GetApplicationParameters().viewportWidth = viewWidth;
        operations.GetApplicationParameters().viewportHeight = viewHeight;
        wheel.SetCameraOperations(&operations);
        wheel.SetRenderer(&renderer);
        wheel.GetParameters().firstContactDisabled = true; // chooser tests clear it

    }
    void start()
    {
        ASSERT_TRUE(wheel.Create());
        wheel.SetViewSize(viewWidth, viewHeight);
        wheel.AddObserver(&observer);
    }
    void TearDown() override { wheel.Destroy(); }

    // Shows a wheel centred on (400, 300).
    Gyrant::TrackMenu* show(int type)
    {
        wheel.Show(type);
        Gyrant::TrackMenu* menu = wheel.GetWheel(type);
        menu->SetPosition(400, 300);
        return menu;
    }
    Gyrant::Vector2 keyPoint(Gyrant::TrackMenu* menu, Gyrant::Vector3 key) const { return keyPointOf(menu, key); }
    // The pointer onto a key colour of the shown wheel.
    Gyrant::Vector2 hover(Gyrant::TrackMenu* menu, Gyrant::Vector3 key)
    {
        const Gyrant::Vector2 p = keyPoint(menu, key);
        wheel.MouseMove(int(p.x), int(p.y));
        return p;
    }
    void frame(double dt = 0.05)
    {
        operations.clock += dt;
        operations.Update(operations.clock);
        wheel.Draw();
    }
    // Press on the key colour, move by (dx, dy) in steps, release.
    void drag(Gyrant::TrackMenu* menu, Gyrant::Vector3 key, int dx, int dy, int steps = 5)
    {
        const Gyrant::Vector2 p = hover(menu, key);
        ASSERT_TRUE(wheel.MouseDown(int(p.x), int(p.y)));
        for (int i = 1; i <= steps; ++i) {
            wheel.MouseMove(int(p.x) + dx * i / steps, int(p.y) + dy * i / steps);
            frame();
        }
        wheel.MouseUp(int(p.x) + dx, int(p.y) + dy);
        frame();
    }
};

} // namespace wheeltest
