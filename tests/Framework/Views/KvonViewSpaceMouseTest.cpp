// The document view and the 3-D mouse: the view makes a device only when
// one is attached, and hands the device's motion to its current tool.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SpaceMouseDevice/SpaceMouseDevice.h>

#include <vector>

namespace spacemouseviewtest {

using kvon::I3DEventHandler;

class RecordingNav : public kvon::NavToolBase {
public:
    bool OnMove3D(const SpaceMouseEvent& event) override
    {
        events.push_back(event);
        return true;
    }
    std::vector<SpaceMouseEvent> events;
};

class RecordingView : public kvon::KvonView {
public:
    ~RecordingView() override { EmptyToolManager(); }
    void activateDefaultTool() override { GetToolManager()->PushDefaultTool(&navigation); }
    RecordingNav navigation;
};

class KvonViewSpaceMouse : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new RecordingView; });
    }
    QPointer<RecordingView> view;
};

TEST_F(KvonViewSpaceMouse, MakesADeviceOnlyWhenOneIsAttached)
{
    ASSERT_TRUE(view);
    // No spacenav daemon on a build machine: the view works without one.
    EXPECT_EQ(view->spaceMouseDevice() != nullptr, kvon::SpaceMouseDevice::isDevicePresent());
    EXPECT_EQ(view->Document(), doc.data());
}

TEST_F(KvonViewSpaceMouse, MotionGoesToTheCurrentTool)
{
    ASSERT_TRUE(view);
    I3DEventHandler::SpaceMouseEvent event;
    event.values[0] = 0.5;
    event.values[5] = -0.25;
    I3DEventHandler* handler = view.data();
    EXPECT_TRUE(handler->OnMove3D(event));
    ASSERT_EQ(view->navigation.events.size(), 1u);
    EXPECT_EQ(view->navigation.events[0].values[0], 0.5);
    EXPECT_EQ(view->navigation.events[0].values[5], -0.25);

    // Without a tool nobody takes the motion.
    view->EmptyToolManager();
    EXPECT_FALSE(handler->OnMove3D(event));
    EXPECT_EQ(view->navigation.events.size(), 1u);
}

} // namespace spacemouseviewtest
