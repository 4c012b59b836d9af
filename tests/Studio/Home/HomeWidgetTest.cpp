#include "CheckStateSetter.h"
#include "HomeTestApp.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>
#include <Studio/CanvasUI/ModelBrowser/ServiceAvailable.h>
#include <Studio/Features/Home/Impl/HomeQWidget.h>
#include <Studio/Features/Home/Impl/HomeWidget.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelBrowserWidget.h>
#include <Studio/Features/Home/Impl/OptionsQWidget.h>
#include <Studio/Features/Home/Impl/OptionsWidget.h>
#include <Studio/Features/Home/Impl/OverviewWidget.h>
#include <Studio/Features/Home/Impl/RefreshButton.h>

#include <common/LogCapture.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/SlideMenu.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

using kvon::HomeWidget;

namespace {

std::wstring homeWidgetTestStamp(const QDateTime& time)
{
    return time.toString(Qt::ISODate).toStdWString();
}

TEST(HomeWidgetRefreshTooltip, TellsTheAgeOfTheLastUpdate)
{
    const QDateTime now(QDate(2019, 3, 9), QTime(12, 0, 0));
    const std::string offline = "It looks like you aren't connected to the internet. Check your connection and "
                                "try refreshing again.";
    EXPECT_EQ(HomeWidget::RefreshButtonTooltip(false, homeWidgetTestStamp(now.addSecs(-600)), now), offline);
    EXPECT_EQ(HomeWidget::RefreshButtonTooltip(false, L"", now), offline);

    const std::pair<qint64, std::string> cases[] = {
        {30, "Last update: one minute ago"},
        {119, "Last update: one minute ago"},
        {120, "Last update: 2 minutes ago"},
        {59 * 60, "Last update: 59 minutes ago"},
        {60 * 60, "Last update: one hour ago"},
        {119 * 60, "Last update: one hour ago"},
        {150 * 60, "Last update: 2 hours ago"},
        {1439 * 60, "Last update: 23 hours ago"},
        {1440 * 60, "Last update: one day ago"},
        {2879 * 60, "Last update: one day ago"},
        {2880 * 60 + 3600 * 12, "Last update: 7-Mar-2019"},
    };
    for (const auto& [age, text] : cases)
        EXPECT_EQ(HomeWidget::RefreshButtonTooltip(true, homeWidgetTestStamp(now.addSecs(-age)), now),
                  "Click to refresh Terrovan Home. " + text)
            << age;
    EXPECT_EQ(HomeWidget::RefreshButtonTooltip(true, L"", now),
              "Click to refresh Terrovan Home. Last update: one minute ago");
    EXPECT_EQ(HomeWidget::RefreshButtonTooltip(true, L"not a date", now),
              "Click to refresh Terrovan Home. Last update: one minute ago");
    // Two minutes or more in the future wraps to a huge count: the date form.
    EXPECT_EQ(HomeWidget::RefreshButtonTooltip(true, homeWidgetTestStamp(now.addSecs(180)), now),
              "Click to refresh Terrovan Home. Last update: 9-Mar-2019");
}

class HomeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { kvon::Analytics::ClearRecorded(); }

    void TearDown() override
    {
        home.reset();
        hometest::CheckStateSetter::set(kvon::ServiceAvailable::Get(), kvon::CheckState::Failing);
    }

    void makeHome()
    {
        home = std::make_unique<HomeWidget>(nullptr, nullptr);
        home->getHostedQWidget()->resize(1200, 800);
        home->getHostedQWidget()->show();
        QApplication::processEvents();
    }

    kvon::OptionsWidget& options() const { return *home->getOptionsWidget(); }
    QHBoxLayout* front() const
    {
        return static_cast<kvon::OptionsQWidget*>(options().getHostedQWidget())->form().FrontOptionsLayout;
    }
    bool refreshShown() const { return front()->indexOf(options().getRefreshButton()->getQWidget()) >= 0; }

    hometest::HomeAppFixture fixture;
    std::unique_ptr<HomeWidget> home;
};

TEST_F(HomeWidgetTest, BuildsItsPartsInPlaceWithBothMenusOpenByDefault)
{
    makeHome();
    EXPECT_EQ(home->getType(), "HomeWidget");
    const auto children = home->getChildObjects();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], home->getOptionsWidget());
    EXPECT_EQ(children[1], home->getModelBrowserWidget());
    EXPECT_EQ(children[2], home->getOverviewWidget());
    EXPECT_EQ(home->getViewModel(), home->getModelBrowserWidget()->getViewModel());

    const kvon::HomeQWidget::Form& form = home->getQWidget()->form();
    ASSERT_EQ(form.columnLayout->count(), 2);
    EXPECT_EQ(form.columnLayout->itemAt(0)->widget(), options().getQWidget());
    EXPECT_EQ(form.columnLayout->itemAt(1)->widget(), home->getModelBrowserWidget()->getQWidget());
    EXPECT_EQ(form.horizontalLayout->itemAt(1)->widget(), home->getOverviewWidget()->getQWidget());
    EXPECT_TRUE(form.background->styleSheet().contains(QStringLiteral("Visual_Assets/LoginPage/background.png")));

    EXPECT_TRUE(home->creationOptionsExpanded());
    EXPECT_TRUE(home->sortOptionsExpanded());
    EXPECT_TRUE(options().getCreationMenu()->isExpanded());
    EXPECT_TRUE(options().getSortMenu()->isExpanded());

    home->setHomeVisualEnabled(false);
    EXPECT_FALSE(options().getQWidget()->isVisible());
    EXPECT_FALSE(home->getModelBrowserWidget()->getQWidget()->isVisible());
    EXPECT_FALSE(home->getOverviewWidget()->getQWidget()->isVisible());
    home->setHomeVisualEnabled(true);
    EXPECT_TRUE(home->getModelBrowserWidget()->getQWidget()->isVisible());
}

TEST_F(HomeWidgetTest, StoredMenuStatesAreRestored)
{
    fixture.app->UserSettings()->setValue(QStringLiteral("Home/CreationOptionsCollapsed"), true);
    fixture.app->UserSettings()->setValue(QStringLiteral("Home/SortOptionsCollapsed"), false);
    makeHome();
    EXPECT_FALSE(home->creationOptionsExpanded());
    EXPECT_FALSE(options().getCreationMenu()->isExpanded());
    EXPECT_TRUE(options().getSortMenu()->isExpanded());
}

TEST_F(HomeWidgetTest, SearchTextReachesTheModelBrowser)
{
    fixture.makeModel(QStringLiteral("Harbour"));
    fixture.makeModel(QStringLiteral("Bridge"));
    ASSERT_TRUE(fixture.resetModels(2));
    makeHome();
    ASSERT_EQ(home->getViewModel()->data().size(), 2u);
    auto* field = options().getSearchBox()->getQWidget()->findChild<QLineEdit*>(QStringLiteral("m_Text"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("harb"));
    Q_EMIT field->returnPressed();
    ASSERT_EQ(home->getViewModel()->data().size(), 1u);
    EXPECT_EQ(home->getViewModel()->data().front()->name, L"Harbour");
}

TEST_F(HomeWidgetTest, TheProgressIndicatorShowsWhileTheListResets)
{
    fixture.makeModel(QStringLiteral("Harbour"));
    makeHome();
    EXPECT_TRUE(refreshShown());

    kvon::RefreshButton& refresh = *options().getRefreshButton();
    // The cloud service is offline: no refresh, and the tooltip says why.
    EXPECT_FALSE(refresh.isEnabled());
    refresh.toolTipRequested.emit(true);
    EXPECT_EQ(refresh.getToolTip(), "It looks like you aren't connected to the internet. Check your connection and "
                                    "try refreshing again.");

    // A click resets the list and records the refresh.
    refresh.clicked.emit(true);
    EXPECT_FALSE(refreshShown()) << "the indicator takes the button's place at once";
    ASSERT_TRUE(oriv::test::waitFor([this] { return refreshShown(); }));
    EXPECT_EQ(fixture.app->models->data().size(), 1u);
    const auto waypoints = kvon::Analytics::RecordedWaypoints();
    ASSERT_FALSE(waypoints.empty());
    EXPECT_EQ(waypoints.back().name(), L"Pravo.HomePage.RefreshButton.Clicked");
    EXPECT_NE(waypoints.back().attribute(L"Pravo.HomePage.RefreshButton.QuasilId"), nullptr);

    // When the service becomes reachable the button follows at once.
    hometest::CheckStateSetter::set(kvon::ServiceAvailable::Get(), kvon::CheckState::Passing);
    EXPECT_TRUE(refresh.isEnabled());
    EXPECT_EQ(refresh.getToolTip().rfind("Click to refresh Terrovan Home. Last update: ", 0), 0u);
}

TEST_F(HomeWidgetTest, AHomeWithoutAModelListSaysSoAndOffersNoRefresh)
{
    fixture.app->models.reset();
    oriv::test::LogCapture log(kvon::Log::Error);
    makeHome();
    EXPECT_TRUE(log.contains(L"user models isn't initialized for failure of begin user session!"));
    EXPECT_TRUE(home->getViewModel()->data().empty());
    EXPECT_FALSE(options().getRefreshButton()->isEnabled());
    EXPECT_TRUE(refreshShown());
}

TEST_F(HomeWidgetTest, ListingReadsTheModelsWithoutSideFilesOrChanges)
{
    for (const char* name : {"Harbour", "Bridge", "Ring Road"})
        fixture.makeModel(QString::fromLatin1(name));
    const QDir folder(fixture.app->GetUserDataPath());
    const auto contents = [&folder] {
        std::map<QString, QByteArray> files;
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            files[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        }
        return files;
    };
    const std::map<QString, QByteArray> before = contents();
    ASSERT_EQ(before.size(), 3u) << "the models alone, no side files yet";

    // Watched while the list fills and the tiles read the models' versions.
    bool sideFiles = false;
    const auto lookForSideFiles = [&] {
        const QStringList found = folder.entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm"),
                                                    QStringLiteral("*-journal")}, QDir::Files);
        sideFiles = sideFiles || !found.isEmpty();
    };
    fixture.app->models->reset();
    ASSERT_TRUE(oriv::test::waitFor([&] {
        lookForSideFiles();
        return !fixture.app->models->resetInProgress() && fixture.app->models->data().size() == 3;
    }));
    makeHome();
    lookForSideFiles();
    EXPECT_FALSE(sideFiles);
    EXPECT_EQ(contents(), before) << "listing changes no byte of a model";
}

// At the size of a full-screen window, with and without the shipped style
// sheets: the search box has room for its whole hint.
TEST(HomeWidgetSearchBox, ShowsItsWholeHint)
{
    for (const QString& resources : {QStringLiteral("Resources"), hometest::shippedResources()}) {
        SCOPED_TRACE(resources.toStdString());
        hometest::HomeAppFixture fixture(resources);
        HomeWidget home(nullptr, nullptr);
        home.getHostedQWidget()->resize(1920, 1000);
        home.getHostedQWidget()->show();
        QApplication::processEvents();

        QWidget* box = home.getOptionsWidget()->getSearchBox()->getQWidget();
        auto* field = box->findChild<QLineEdit*>(QStringLiteral("m_Text"));
        ASSERT_NE(field, nullptr);
        EXPECT_GE(box->width(), 200);
        // QLineEdit keeps 2 pixels on each side besides its frame and margins.
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        const QMargins margins = field->textMargins() + field->contentsMargins();
        const int room = field->width() - 2 * frame - 4 - margins.left() - margins.right();
        EXPECT_GE(room, field->fontMetrics().horizontalAdvance(field->placeholderText()))
            << "field " << field->width() << " for " << field->placeholderText().toStdString();
    }
}

} // namespace
