// The utility bar: its three groups, the selector and account faces, the
// elements and their binding to commands, and the usage record of a click.

#include <Studio/CanvasUI/UtilityBarDropdownImpl.h>
#include <Studio/CanvasUI/UtilityBarDropdownQWidget.h>
#include <Studio/CanvasUI/UtilityBarImpl.h>
#include <Studio/CanvasUI/UtilityBarProfileButtonQWidget.h>
#include <Studio/CanvasUI/UtilityBarQWidget.h>
#include <Studio/StudioFeature.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include <common/TestSupport.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using kvon::Dom;
using kvon::uiplatform::UtilityBarDropdownQWidget;
using kvon::uiplatform::UtilityBarProfileButtonQWidget;
using kvon::uiplatform::UtilityBarQWidget;
using kvon::uiplatform::UtilityBarWidget;
using kvon::uiplatform::service::Command;
using kvon::uiplatform::studio::StudioContext;
using kvon::uiplatform::studio::UtilityBarDropdownImpl;
using kvon::uiplatform::studio::UtilityBarImpl;

QStringList utilityBarTestOrder(const UtilityBarQWidget& bar, const char* group)
{
    QStringList names;
    auto* layout = bar.findChild<QHBoxLayout*>(QLatin1String(group));
    for (int i = 0; layout && i < layout->count(); ++i)
        if (QWidget* widget = layout->itemAt(i)->widget())
            names << widget->objectName();
    return names;
}

QWidget* utilityBarTestNamed(const QString& name)
{
    auto* widget = new QWidget();
    widget->setObjectName(name);
    widget->setFixedSize(20, 20);
    return widget;
}

TEST(UtilityBarQWidgetTest, GroupsPlaceWidgetsAndRefuseWhatTheyCannotHold)
{
    oriv::test::app();
    UtilityBarQWidget bar;
    EXPECT_EQ(bar.objectName(), "UtilityBarQWidget");
    EXPECT_FALSE(bar.addWidget(nullptr, StudioContext::Left));
    QPointer<QWidget> stray = utilityBarTestNamed("stray");
    EXPECT_FALSE(bar.addWidget(stray, 3));
    EXPECT_EQ(stray->parent(), nullptr);
    delete stray;

    for (const char* name : {"help", "fullscreen", "bookmarks"})
        ASSERT_TRUE(bar.addWidget(utilityBarTestNamed(name), StudioContext::Right));
    ASSERT_TRUE(bar.addWidget(utilityBarTestNamed("profile"), StudioContext::Left));
    QWidget* profile = bar.findChild<QWidget*>("profile");
    ASSERT_TRUE(bar.addWidgetAfter(profile, utilityBarTestNamed("sync")));
    ASSERT_TRUE(bar.addWidgetBefore(profile, utilityBarTestNamed("first")));
    EXPECT_EQ(utilityBarTestOrder(bar, "m_left"), QStringList({"first", "profile", "sync"}));

    // The right group runs from the right edge: the first added stays there.
    bar.resize(900, 40);
    bar.show();
    QApplication::processEvents();
    auto x = [&bar](const char* name) { return bar.findChild<QWidget*>(name)->geometry().x(); };
    EXPECT_GT(x("help"), x("fullscreen"));
    EXPECT_GT(x("fullscreen"), x("bookmarks"));

    std::unique_ptr<QWidget> outside(utilityBarTestNamed("outside"));
    std::unique_ptr<QWidget> extra(utilityBarTestNamed("extra"));
    EXPECT_FALSE(bar.addWidgetAfter(outside.get(), extra.get()));
    EXPECT_FALSE(bar.addWidgetAfter(nullptr, extra.get()));
    EXPECT_FALSE(bar.removeWidget(outside.get()));
    QWidget* sync = bar.findChild<QWidget*>("sync");
    EXPECT_TRUE(bar.removeWidget(sync));
    EXPECT_EQ(sync->parent(), &bar);
    EXPECT_EQ(utilityBarTestOrder(bar, "m_left"), QStringList({"first", "profile"}));
}

TEST(UtilityBarDropdownQWidgetTest, ClicksFlipTheCheckedStateOnce)
{
    oriv::test::app();
    UtilityBarDropdownQWidget face;
    QSignalSpy clicked(&face, &UtilityBarDropdownQWidget::clicked);
    face.setChecked(true);
    face.setChecked(true);
    ASSERT_EQ(clicked.count(), 1);
    auto* icon = face.findChild<QPushButton*>("m_activeItemIcon");
    auto* label = face.findChild<QLabel*>("m_activeItem");
    EXPECT_TRUE(icon->property("toggled").toBool());
    EXPECT_TRUE(label->property("toggled").toBool());

    // A release without a press does nothing; press and release flip once.
    face.resize(140, 40);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&face, &release);
    EXPECT_EQ(clicked.count(), 1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&face, &press);
    QApplication::sendEvent(&face, &release);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_FALSE(clicked.at(1).at(0).toBool());
    EXPECT_FALSE(face.isChecked());

    // Keyboard: Space on the icon opens, Escape closes.
    QTest::keyClick(icon, Qt::Key_Space);
    EXPECT_TRUE(face.isChecked());
    QTest::keyClick(&face, Qt::Key_Escape);
    EXPECT_FALSE(face.isChecked());

    face.setActiveItem("Design view with a long name");
    EXPECT_EQ(label->text(), "Design view with a long name");
}

TEST(UtilityBarProfileButtonQWidgetTest, NamePictureAndClicksAnywhere)
{
    oriv::test::app();
    UtilityBarProfileButtonQWidget profile;
    auto* image = profile.findChild<QPushButton*>("m_profileImage");
    auto* name = profile.findChild<QLabel*>("m_profileName");
    ASSERT_TRUE(image && name);
    EXPECT_FALSE(profile.findChild<QPushButton*>("m_imageOverlap")->isEnabled());

    // Without a picture the account's own icon stands in, so the button is not blank.
    profile.setActiveUser(QPixmap(), "Ada Lovelace");
    EXPECT_EQ(name->text(), "Ada Lovelace");
    EXPECT_FALSE(image->icon().isNull());

    // A wide picture fills the circle; the corners stay transparent.
    QPixmap wide(100, 50);
    wide.fill(Qt::red);
    const QImage round = UtilityBarProfileButtonQWidget::generateRoundImage(wide, QSize(22, 22)).toImage();
    ASSERT_EQ(round.size(), QSize(22, 22));
    EXPECT_EQ(qAlpha(round.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(round.pixel(21, 21)), 0);
    EXPECT_EQ(QColor(round.pixel(11, 11)), QColor(Qt::red));
    image->resize(22, 22);
    profile.setActiveUser(wide, "Ada");
    EXPECT_FALSE(image->icon().isNull());

    QSignalSpy clicked(&profile, &UtilityBarProfileButtonQWidget::clicked);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&profile, &release);
    EXPECT_EQ(clicked.count(), 0);
    QApplication::sendEvent(&profile, &press);
    QApplication::sendEvent(&profile, &release);
    EXPECT_EQ(clicked.count(), 1);
}

class UtilityBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        central = new QWidget();
        auto* column = new QVBoxLayout(central);
        column->addWidget(new QWidget(central));
        bar = std::make_shared<UtilityBarImpl>(nullptr, central);
        bar->setURI("gui://studio/main/utilitybar");
    }
    void TearDown() override
    {
        bar.reset();
        delete central;
    }

    QStringList right() const { return utilityBarTestOrder(*bar->getUtilityBarQWidget(), "m_right"); }

    QWidget* central = nullptr;
    std::shared_ptr<UtilityBarImpl> bar;
};

TEST_F(UtilityBarTest, SitsOnTopOfTheCentralAreaAndFindsElementsByExactName)
{
    EXPECT_EQ(central->layout()->itemAt(0)->widget(), bar->getUtilityBarQWidget());
    EXPECT_EQ(bar->getName(), "utilitybar");
    auto link = bar->addButton("fendra", "openFendraProjectURL", StudioContext::Left);
    EXPECT_EQ(link->getURI(), "gui://studio/main/utilitybar/openFendraProjectURL");
    EXPECT_EQ(link->getType(), "UtilityBarButton");
    EXPECT_EQ(bar->findWidget("openFendraProjectURL"), link);
    EXPECT_FALSE(bar->findWidget("openfendraprojecturl"));
    EXPECT_FALSE(bar->findWidget("nothing"));
    EXPECT_EQ(bar->getChildObjects().size(), 1u);

    // The bar keeps its own height; the area below it (the 3-D view) takes the rest.
    central->layout()->itemAt(1)->widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    central->resize(1280, 768);
    central->layout()->activate();
    QWidget* barWidget = bar->getUtilityBarQWidget();
    EXPECT_EQ(barWidget->height(), barWidget->sizeHint().height());
    EXPECT_LT(barWidget->height(), 100);
}

TEST_F(UtilityBarTest, MembershipRulesOfAddingAndRemoving)
{
    auto help = bar->addButton("help", "help", StudioContext::Right);
    auto bookmarks = bar->addButton("bookmarks", "bookmarks", StudioContext::Right);
    auto redo = bar->addButton("redo", "action_Redo", StudioContext::Right);
    EXPECT_EQ(right(), QStringList({"help", "bookmarks", "action_Redo"}));

    // Inserted after bookmarks: on screen just left of it.
    auto extra = bar->addButtonAfter(bookmarks, "fendra", "extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(right(), QStringList({"help", "bookmarks", "extra", "action_Redo"}));

    // Twice a member: refused; removed and added again: last in the group.
    EXPECT_FALSE(bar->addWidget(help, StudioContext::Right));
    EXPECT_TRUE(bar->removeWidget(help));
    EXPECT_FALSE(bar->removeWidget(help));
    EXPECT_FALSE(bar->findWidget("help"));
    EXPECT_TRUE(bar->addWidget(help, StudioContext::Right));
    EXPECT_EQ(right(), QStringList({"bookmarks", "extra", "action_Redo", "help"}));

    // Next to an element that is on no group: nothing joins.
    EXPECT_TRUE(bar->removeWidget(redo));
    EXPECT_FALSE(bar->addButtonBefore(redo, "undo", "action_Undo"));
    EXPECT_FALSE(bar->findWidget("action_Undo"));
    EXPECT_FALSE(bar->getUtilityBarQWidget()->findChild<QWidget*>("action_Undo")) << "its button went with it";
    EXPECT_FALSE(bar->addWidgetAfter(redo, redo));
    EXPECT_FALSE(bar->findWidget("action_Redo"));
    EXPECT_EQ(bar->getChildObjects().size(), 3u);
}

TEST_F(UtilityBarTest, SelectorsShowTheActiveItemAndTheirToggledStateFirst)
{
    bar->setActiveProposal("ignored");
    bar->setActiveDesignView("ignored", "x");
    EXPECT_EQ(bar->getProfileAnchorOffset(), 0);

    auto proposals = std::dynamic_pointer_cast<UtilityBarDropdownImpl>(bar->addProposalsDropdown(StudioContext::Right));
    auto views = std::dynamic_pointer_cast<UtilityBarDropdownImpl>(bar->addDesignViewDropdown(StudioContext::Right));
    ASSERT_TRUE(proposals && views);
    EXPECT_EQ(proposals->getType(), "UtilityBarProposal");
    EXPECT_EQ(proposals->iconName(), "proposals");
    EXPECT_EQ(views->getType(), "UtilityBarDesignView");
    EXPECT_EQ(views->iconName(), "eye_open");

    bar->setActiveProposal("Option B");
    EXPECT_EQ(proposals->dropdownQWidget()->findChild<QLabel*>("m_activeItem")->text(), "Option B");
    bar->setActiveDesignView("Plan", "plan_view");
    EXPECT_EQ(views->dropdownQWidget()->findChild<QLabel*>("m_activeItem")->text(), "Plan");
    EXPECT_EQ(views->getToolTip(), "Plan");
    EXPECT_EQ(views->iconName(), "plan_view");

    Command command("showProposalsDropdown");
    bool seenToggled = false;
    command.triggered.connect([&] { seenToggled = proposals->getToggled(); });
    ASSERT_TRUE(proposals->bind(command));
    proposals->dropdownQWidget()->setChecked(true);
    EXPECT_TRUE(seenToggled);
    EXPECT_TRUE(command.isToggled());
    EXPECT_TRUE(proposals->unbind(command));
    EXPECT_FALSE(proposals->unbind(command));
}

TEST_F(UtilityBarTest, BoundButtonsFollowTheirCommandAndRecordEachClick)
{
    auto help = bar->addButton("help", "help", StudioContext::Right);
    auto* button = qobject_cast<QPushButton*>(help->getHostedQWidget());
    ASSERT_TRUE(button);
    Command command("showHelpFlyout");
    command.setToggleOnTrigger(true);
    int triggered = 0;
    command.triggered.connect([&] { ++triggered; });
    ASSERT_TRUE(help->bind(command));

    const size_t before = kvon::Analytics::RecordedWaypoints().size();
    button->click();
    EXPECT_TRUE(button->property("toggled").toBool());
    button->click();
    EXPECT_FALSE(button->property("toggled").toBool());
    EXPECT_EQ(triggered, 2);
    const std::vector<kvon::Analytics::Waypoint> records = kvon::Analytics::RecordedWaypoints();
    ASSERT_EQ(records.size(), before + 2);
    const kvon::Analytics::Waypoint& first = records[before];
    EXPECT_EQ(first.name(), L"Pravo.UtilityBarAction");
    EXPECT_EQ(first.state(), L"Pravo.UtilityBarAction.Trigger");
    ASSERT_TRUE(first.attribute(L"Pravo.UtilityBarAction.ID"));
    EXPECT_EQ(std::get<std::wstring>(*first.attribute(L"Pravo.UtilityBarAction.ID")), L"help");

    // Disabled: the button is too, and it looks it; a click set from
    // elsewhere only records.
    // A light picture, as the bar's are: the style's own disabled picture of
    // it looks the same.
    QPixmap light(20, 20);
    light.fill(QColor(230, 230, 230));
    button->setIcon(QIcon(light));
    button->setIconSize(QSize(20, 20));
    button->resize(36, 36);
    const auto brightPixels = [button] {
        const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int bright = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                bright += c.alpha() > 200 && c.lightness() > 200 ? 1 : 0;
            }
        return bright;
    };
    const int available = brightPixels();
    EXPECT_GE(available, 300) << "the picture shows";
    command.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_LT(brightPixels(), available / 10) << "an unavailable command's picture fades";
    command.setEnabled(true);
    EXPECT_EQ(brightPixels(), available) << "and comes back";
    command.setEnabled(false);
    help->getProperty(UtilityBarWidget::PROPERTY_CLICKED)->setValue(Dom());
    EXPECT_EQ(triggered, 2);
    EXPECT_FALSE(help->getToggled());
    EXPECT_EQ(kvon::Analytics::RecordedWaypoints().size(), before + 3);

    help->setVisible(false);
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(help->unbind(command));
}

TEST_F(UtilityBarTest, AFaceThatOutlivesItsElementNoLongerCallsBack)
{
    auto views = bar->addDesignViewDropdown(StudioContext::Right);
    QPointer<UtilityBarDropdownQWidget> face = static_cast<UtilityBarDropdownQWidget*>(views->getHostedQWidget());
    ASSERT_TRUE(bar->removeWidget(views));
    views.reset();
    ASSERT_TRUE(face);
    face->setChecked(true); // would reach the destroyed element
    EXPECT_TRUE(face->isChecked());
}

} // namespace
