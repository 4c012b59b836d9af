/*
 * These tests check how the UI manager passes actions to the driver named by an element, which
 * mouse actions it logs at which level, and how it builds snapshots and tells its observers. A
 * scripted driver stands behind the manager, answering as told and recording the calls it gets.
 * The manager is a singleton and its log settings are static, so the fixture resets them around
 * each test. The last two tests cover the image tiles and screen captures of the validation helper
 * and do not use the manager.
 */
#include <UIPlatform/Automation/QtDriver.h>
#include <UIPlatform/Automation/UIManager.h>
#include <UIPlatform/Automation/ValidationHelper.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <Oriv_Image/ImageUtil.h>

#include <QMainWindow>
#include <QTemporaryDir>

using namespace kvon;
using namespace kvon::ui;

namespace {

// A driver with scripted answers that records what it was asked.
class UIManagerTestDriver : public Driver {
public:
    // Ignores the visible-only flag, so a test gets back exactly what it put into elements.
    Dom getUIElements(bool) const override { return elements; }
    bool clickElement(ElementPtr, bool, const char*) const override { return record("click", clickResult); }
    bool doubleClickElement(ElementPtr, const char*) const override { return record("double", true); }
    bool mouseOverElement(ElementPtr, const char*) const override { return record("hover", hoverResult); }
    bool dragStartElement(ElementPtr, const char*) const override { return record("start", true); }
    bool dragMoveElement(ElementPtr, const Vec<2, double>&) const override { return record("move", moveResult); }
    bool dragEndElement(ElementPtr) const override { return record("end", true); }
    bool inputText(ElementPtr, const std::string&) const override { return record("text", true); }
    bool setProperty(ElementPtr, const std::string&, const Dom&) const override { return record("set", true); }
    // Must match the driver ID set on the fixture's element, since the manager picks the driver by
    // that ID.
    std::string getID() const override { return "UIManagerTestDriver"; }

    // Appends the word to one space-separated string, so that a test can compare the whole order
    // of calls at once, such as "start move". It is const because the driver interface is, which
    // is why calls has to be mutable.
    bool record(const char* what, bool result) const
    {
        calls += (calls.empty() ? "" : " ") + std::string(what);
        return result;
    }

    Dom elements;
    bool clickResult = true;
    bool hoverResult = true;
    bool moveResult = true;
    mutable std::string calls;
};

struct UIManagerTestObserver : IUIManagerObserver {
    void onSnapshotTaken(std::shared_ptr<const Snapshot>) override { ++count; }
    int count = 0;
};

} // namespace

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        window = std::make_unique<QMainWindow>();
        window->setGeometry(50, 40, 300, 200);
        window->show();
        // The manager lives as long as the process, so the driver is registered once and shared by
        // all tests of the fixture. A new driver per test would pile up under the same ID.
        if (!s_driver) {
            s_driver = std::make_shared<UIManagerTestDriver>();
            UIManager::Instance().registerDriver(s_driver);
        }
        // The shared driver still holds what the previous test left, so its record and scripted
        // answers are reset. Its elements are not; a test that takes a snapshot sets them first.
        s_driver->calls.clear();
        s_driver->clickResult = s_driver->hoverResult = s_driver->moveResult = true;
        element = UIElement::Create();
        element->setDriverID("UIManagerTestDriver");
        element->setType("Thing");
        UIManager::LogMouseActionWithScreenshot = false;
        // The callback keeps just the last argument, the action code, in order of arrival. It
        // captures this, so it must not stay installed once the fixture is gone.
        UIManager::Instance().setMouseLoggingCallback(
            [this](std::shared_ptr<IImage>, const QString&, int, int, int, int, int, int, int code) {
                codes.push_back(code);
                return true;
            });
    }
    // Puts the static settings back to the values other tests in the process expect and drops the
    // callback before the fixture it points to is destroyed.
    void TearDown() override
    {
        UIManager::MouseActionLogLevel = 1;
        UIManager::LogMouseActionWithScreenshot = true;
        UIManager::Instance().setMouseLoggingCallback({});
    }

    static std::shared_ptr<UIManagerTestDriver> s_driver;
    std::unique_ptr<QMainWindow> window;
    std::shared_ptr<UIElement> element;
    std::vector<int> codes;
};

std::shared_ptr<UIManagerTestDriver> UIManagerTest::s_driver;

TEST_F(UIManagerTest, MouseActionLogLevels)
{
    UIManager& m = UIManager::Instance();
    m.clickElement(element, true, nullptr);
    EXPECT_TRUE(codes.empty()); // level 1

    // Level 2 logs the click made with true as 2 and the double click as 16. The click made with
    // false and the hover add nothing.
    UIManager::MouseActionLogLevel = 2;
    m.clickElement(element, true, nullptr);
    m.doubleClickElement(element, nullptr);
    m.clickElement(element, false, nullptr);
    m.mouseOverElement(element, nullptr);
    EXPECT_EQ(codes, (std::vector<int>{2, 16}));

    codes.clear();
    // Level 16 narrows this to double clicks, so the plain click before it leaves no code.
    UIManager::MouseActionLogLevel = 16;
    m.clickElement(element, true, nullptr);
    m.doubleClickElement(element, nullptr);
    EXPECT_EQ(codes, (std::vector<int>{16}));

    codes.clear();
    // Level 64 logs the click made with false as 4 and a hover as 8.
    UIManager::MouseActionLogLevel = 64;
    s_driver->clickResult = false;
    EXPECT_FALSE(m.clickElement(element, false, nullptr)); // logged before the driver refuses
    m.mouseOverElement(element, nullptr);
    // Unlike a click, a hover is logged after the driver has accepted it: the second, refused
    // hover adds no further 8.
    s_driver->hoverResult = false;
    m.mouseOverElement(element, nullptr);
    EXPECT_EQ(codes, (std::vector<int>{4, 8}));

    // No driver goes by this ID, so the action fails before anything is logged and the count stays
    // at 2.
    auto stranger = UIElement::Create();
    stranger->setDriverID("nobody");
    EXPECT_FALSE(m.clickElement(stranger, true, nullptr));
    EXPECT_EQ(codes.size(), 2u);

    // Bit 1 blocks logging whatever the other bits ask for.
    codes.clear();
    s_driver->clickResult = s_driver->hoverResult = true;
    // The levels are 3, 17, 65 and 127. Without bit 1 the first three would each log at least one
    // of the actions below.
    for (const int level : {1 | 2, 1 | 16, 1 | 64, 1 | 2 | 4 | 8 | 16 | 32 | 64}) {
        UIManager::MouseActionLogLevel = level;
        m.clickElement(element, true, nullptr);
        m.clickElement(element, false, nullptr);
        m.doubleClickElement(element, nullptr);
        m.mouseOverElement(element, nullptr);
        EXPECT_TRUE(codes.empty()) << "level " << level;
    }
}

TEST_F(UIManagerTest, DragStopsAtFirstRefusal)
{
    s_driver->moveResult = false;
    EXPECT_FALSE(UIManager::Instance().dragElement(element, Vec<2, double>(1.0, 2.0), nullptr));
    // A drag is start, move, end in that order. The refused move ends it, so the driver never gets
    // the call to end the drag it started.
    EXPECT_EQ(s_driver->calls, "start move");
}

TEST_F(UIManagerTest, SnapshotsAndObservers)
{
    UIManager& m = UIManager::Instance();
    auto observer = std::make_shared<UIManagerTestObserver>();
    EXPECT_TRUE(m.registerObserver(observer));
    EXPECT_FALSE(m.registerObserver(observer));
    s_driver->elements = Dom();
    // A driver that reports a null Dom still yields a snapshot with a childless root, and
    // observers are told of it. A null snapshot is kept for an unknown driver ID.
    auto empty = m.getSnapshot("UIManagerTestDriver", true);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->getRootElement()->hasChildren());
    EXPECT_EQ(observer->count, 1);

    s_driver->elements = Dom::Array();
    // append returns a reference to the new entry, so the name is set on the object inside the
    // array.
    s_driver->elements.append(Dom::Object())["name"] = "x";
    auto one = m.getSnapshot(*s_driver, false);
    ASSERT_EQ(one->getRootElement()->getChildren().size(), 1u);
    EXPECT_EQ(one->getRootElement()->getChildren()[0]->getParent(), one->getRootElement());
    EXPECT_EQ(m.getSnapshot("nobody", true), nullptr);
    // This driver was not registered by the fixture, so the manager must bring it along itself.
    EXPECT_NE(m.findDriver<QtDriver>(), nullptr);
    EXPECT_TRUE(m.deregisterObserver(observer.get()));
    EXPECT_FALSE(m.deregisterObserver(observer.get()));
    m.getSnapshot(*s_driver, false);
    // The two snapshots taken while registered make 2. The failed request for "nobody" and the
    // snapshot after deregistration do not count.
    EXPECT_EQ(observer->count, 2);
}

TEST(ValidationHelper, TilesTakeTheRemainder)
{
    // Each pixel holds y * 1000 + x. With x below 100 the values are unique, so one pixel tells
    // where a tile was cut from.
    std::unique_ptr<IImage> image = ImageUtil::CreateImage(100, 50, IImage::BGRA8);
    ASSERT_NE(image, nullptr);
    for (std::uint32_t y = 0; y < 50; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image->lineData(y));
        for (std::uint32_t x = 0; x < 100; ++x)
            line[x] = y * 1000 + x;
    }
    // Three columns of 100 pixels are 100 / 3 = 33 wide. Column 2 starts at 2 * 33 = 66 and takes
    // the remaining 34. Row 1 of two starts at 25, so the first pixel must be 25 * 1000 + 66 =
    // 25066.
    auto last = ValidationHelper::GetImageTile(*image, 3, 2, 2, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->width(), 34u);
    EXPECT_EQ(last->height(), 25u);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(last->lineData(0))[0], 25u * 1000 + 66);
    auto first = ValidationHelper::GetImageTile(*image, 3, 2, 0, 0);
    EXPECT_EQ(first->width(), 33u);
    EXPECT_EQ(first->height(), 25u);

    // A grid of no parts, or a tile outside it, is no tile (not a crash or a
    // read beyond the image).
    const int refused[][4] = {{0, 2, 0, 0}, {3, 0, 0, 0}, {-1, 2, 0, 0}, {3, 2, 3, 0},
                              {3, 2, 0, 2}, {3, 2, -1, 0}, {3, 2, 0, -1}};
    for (const auto& r : refused)
        EXPECT_EQ(ValidationHelper::GetImageTile(*image, r[0], r[1], r[2], r[3]), nullptr)
            << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    // More columns than pixels: the leading tiles are empty, the last takes all.
    auto narrow = ValidationHelper::GetImageTile(*image, 200, 1, 199, 0);
    // Here 100 / 200 rounds down to a width of 0, so tile 199 starts at 0 and its remainder is the
    // whole 100 pixels.
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->width(), 100u);
    auto empty = ValidationHelper::GetImageTile(*image, 200, 1, 0, 0);
    // Either a null tile or one of zero width is accepted, so callers have to be ready for both.
    EXPECT_TRUE(!empty || empty->width() == 0u);
}

TEST(ValidationHelper, CaptureOutsideTheDesktopFails)
{
    oriv::test::app();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    EXPECT_EQ(ValidationHelper::GetScreenshotWithUI(-100000, -100000, 10, 10, 0, 0, 2, 0, 0, 0, 0), nullptr);
    EXPECT_FALSE(ValidationHelper::CreateScreenshotWithUI(path, -100000, -100000, 10, 10, 0, 0, 2, 0, 0, 0, 0));
    // A failed capture must not leave a file behind.
    EXPECT_FALSE(QFile::exists(path));
    // An area without size fails too, even at a position on the desktop.
    EXPECT_EQ(ValidationHelper::GetScreenshotWithUI(0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0), nullptr);
}
