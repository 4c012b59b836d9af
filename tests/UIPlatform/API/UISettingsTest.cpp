#include "UiTestWidgets.h"

#include <UIPlatform/API/UISettings.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::Vec;
using kvon::uiplatform::widget::UISettings;

namespace {
struct UISettingsFile {
    QTemporaryDir dir;
    QSettings settings{dir.filePath("user.ini"), QSettings::IniFormat};
};
} // namespace

TEST(UISettingsTest, GroupsFromAddresses)
{
    UISettingsFile file;
    const struct {
        const char* text;
        const char* group;
    } cases[] = {
        {"gui://the_stack", "UISettings/the_stack/"},
        {"gui://BookmarksDropdown", "UISettings/bookmarksdropdown/"},
        {"gui://Panel_A/Sub-Part", "UISettings/panel_a/sub_part/"},
        {"Tools/Draw", "UISettings/tools/draw/"},
        {"gui://a//b", "UISettings/a/_b/"},
        {"gui://f/", "UISettings/f/"},
        {"", "UISettings/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UISettings(c.text, file.settings).group(), c.group) << c.text;

    oriv::test::TestObject object;
    object.setURI("gui://Feature/Panel");
    EXPECT_EQ(UISettings(object, file.settings).group(), "UISettings/feature/panel/");

    const UISettings parent("gui://x", file.settings);
    EXPECT_EQ(UISettings(parent, "Column Set").group(), "UISettings/x/column_set/");
    EXPECT_EQ(UISettings(parent, "a/b").group(), "UISettings/x/a_b/");
}

TEST(UISettingsTest, ValuesAreStoredUnderNormalisedKeysAndReadBack)
{
    UISettingsFile file;
    UISettings ui("gui://the_stack", file.settings);
    ui.storeInteger("Column Width", 120);
    ui.storeInteger("big", int64_t(1) << 40);
    ui.storeBoolean("Docked", true);
    ui.storeFloat("ratio", 0.25);
    ui.storeString("name", std::string("Straße"));
    ui.storeString("wide", std::wstring(L"wide ö"));
    ui.storePosition("pos", Vec<2, int>(10, -20));
    ui.storeSize(UISettings::KEY_GEOMETRY, Vec<2, int>(300, 200));
    file.settings.sync();

    QSettings reread(file.dir.filePath("user.ini"), QSettings::IniFormat);
    EXPECT_EQ(reread.value("UISettings/the_stack/column_width").toInt(), 120);
    EXPECT_EQ(reread.value("UISettings/the_stack/pos.x").toInt(), 10);
    EXPECT_EQ(reread.value("UISettings/the_stack/pos.y").toInt(), -20);
    EXPECT_EQ(reread.value("UISettings/the_stack/geometry.width").toInt(), 300);
    EXPECT_EQ(reread.value("UISettings/the_stack/geometry.height").toInt(), 200);

    EXPECT_EQ(ui.loadInteger("column width", 0), 120);
    EXPECT_EQ(ui.loadInteger("big", int64_t(0)), int64_t(1) << 40);
    EXPECT_TRUE(ui.loadBoolean("docked", false));
    EXPECT_DOUBLE_EQ(ui.loadFloat("ratio", 0), 0.25);
    EXPECT_EQ(ui.loadString("name", std::string()), "Straße");
    EXPECT_EQ(ui.loadString("wide", std::wstring()), L"wide ö");
    EXPECT_EQ(ui.loadSize("geometry", Vec<2, int>(0, 0)), (Vec<2, int>(300, 200)));

    Vec<2, int> pos(1, 1);
    EXPECT_TRUE(ui.tryLoadPosition("pos", pos));
    EXPECT_EQ(pos, (Vec<2, int>(10, -20)));
    file.settings.remove("UISettings/the_stack/pos.y");
    pos = Vec<2, int>(1, 1);
    EXPECT_FALSE(ui.tryLoadPosition("pos", pos));
    EXPECT_EQ(pos, (Vec<2, int>(1, 1)));

    ui.clearKeys();
    EXPECT_EQ(ui.loadInteger("column_width", 7), 7);
}

TEST(UISettingsTest, ConversionsAndDefaults)
{
    UISettingsFile file;
    UISettings ui("gui://x", file.settings);
    ui.storeString("text", std::string("abc"));
    ui.storeString("empty", std::string());
    EXPECT_EQ(ui.loadInteger("text", 7), 7);
    EXPECT_TRUE(ui.loadBoolean("text", false)) << "Qt reads any other text as true";
    EXPECT_FALSE(ui.loadBoolean("missing", false));
    EXPECT_EQ(ui.loadString("missing", "fallback"), "fallback");
    EXPECT_EQ(ui.loadString("empty", "fallback"), "");
    EXPECT_EQ(ui.loadString("missing", L"w"), L"w");
    int untouched = 5;
    EXPECT_FALSE(ui.tryLoadInteger("missing", untouched));
    EXPECT_EQ(untouched, 5);
}

TEST(UISettingsTest, APositionOffEveryScreenIsMovedOntoOne)
{
    oriv::test::app();
    UISettingsFile file;
    oriv::test::TestContainer panel;
    panel.getQWidget()->setGeometry(0, 0, 300, 200);
    UISettings ui("gui://panel", file.settings);
    ui.storePosition("pos", Vec<2, int>(5000, 5000));

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const Vec<2, int> fixed = ui.loadAndFixPosition(Vec<2, int>(0, 0), panel, "pos");
    EXPECT_EQ(fixed, (Vec<2, int>(available.left() + available.width() - 300,
                                  available.top() + available.height() - 200)));

    // Nothing stored: the default, moved onto the screen as well.
    EXPECT_EQ(ui.loadAndFixPosition(Vec<2, int>(-900, 10), panel, "none"), (Vec<2, int>(available.left(), 10)));
}
