// The cloud-project filter of the home screen over the user's real model
// list: its rows, what choosing one does, the stored choice and the
// presses on its label.

#include "HomeTestApp.h"

#include <Studio/CanvasUI/ModelBrowser/ACloudProvider.h>
#include <Studio/Features/Home/Impl/FendraProjectFilterWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::FendraModelData;
using kvon::FendraProjectFilterWidget;
using kvon::ModelData;

namespace {

using Records = std::vector<std::shared_ptr<ModelData>>;

// Hands the list the cloud-project records a test gives it.
class ProjectRecordsProvider : public kvon::ACloudProvider {
public:
    explicit ProjectRecordsProvider(const std::wstring& folder)
        : ACloudProvider(std::make_unique<kvon::ModelProviderCache>(L"Projects.json", folder))
    {
    }
    std::string id() const override { return "ProjectRecords"; }
    bool canHandleData(const ModelData& record) const override { return !record.isLocal(); }
    void deliver(const Records& records) { signalDataAdded(records); }

protected:
    std::shared_ptr<ModelData> getModelDataFromCloud(const ModelData&) override { return nullptr; }
    Records getModelDataFromCloud() override { return {}; }

private:
    void handleNotification(const kvon::ModelNotificationInfo&) override {}
};

std::shared_ptr<ModelData> projectRecord(int model, const std::wstring& project, const std::wstring& projectId,
                                         bool sample = false)
{
    auto record = std::make_shared<FendraModelData>(1, model, kvon::Cloud);
    record->name = L"Model " + std::to_wstring(model);
    record->projectName = project;
    record->projectId = projectId;
    record->hubId = L"hub";
    record->isSampleModel = sample;
    return record;
}

class ProjectFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto provider = std::make_unique<ProjectRecordsProvider>(
            (fixture.folder.path() + QStringLiteral("/Cache")).toStdWString());
        records = provider.get();
        ASSERT_TRUE(fixture.app->models->registerProvider(std::move(provider)));
    }

    std::unique_ptr<FendraProjectFilterWidget> makeFilter()
    {
        auto filter = std::make_unique<FendraProjectFilterWidget>("m_projectFilter", L"home/FendraProjectsFilter.qss",
                                                                  L"home/FendraProjectsFilterDropdown.qss");
        filter->projectChanged.connect([this](const std::string& key) { changes.push_back(key); });
        return filter;
    }

    std::pair<std::wstring, std::wstring> activeProject() const
    {
        std::wstring name;
        std::wstring id;
        fixture.app->GetActiveFendraProject(name, id);
        return {name, id};
    }

    static QWidget* form(const FendraProjectFilterWidget& filter) { return filter.getQWidget(); }
    static kvon::FendraProjectFilterQWidget* ui(const FendraProjectFilterWidget& filter)
    {
        return static_cast<kvon::FendraProjectFilterQWidget*>(filter.getHostedQWidget());
    }

    hometest::HomeAppFixture fixture;
    ProjectRecordsProvider* records = nullptr;
    std::vector<std::string> changes;
};

TEST_F(ProjectFilterTest, RowsFollowTheListAndAClickChoosesTheActiveProject)
{
    std::unique_ptr<FendraProjectFilterWidget> filter = makeFilter();
    EXPECT_EQ(filter->getItems(), std::vector<std::string>{"<All Models>"}) << "no cloud-project models yet";
    EXPECT_EQ(ui(*filter)->label()->text(), QStringLiteral("All Models"));

    records->deliver({projectRecord(1, L"harbour", L"p-harbour"), projectRecord(2, L"Zeta", L"p-zeta"),
                      projectRecord(3, L"harbour", L"p-other"), projectRecord(4, L"", L"p-none"),
                      projectRecord(5, L"Samples", L"p-samples", true)});
    EXPECT_EQ(filter->getItems(), (std::vector<std::string>{"<All Models>", "Sample Models", "Zeta", "harbour"}))
        << "special rows first, then projects in byte order, one per name";
    EXPECT_TRUE(filter->hasItem("p-samples"));
    ASSERT_TRUE(filter->getSelectedRow());
    EXPECT_EQ(filter->getSelectedRow()->getKey(), "allModels");
    EXPECT_TRUE(changes.empty()) << "falling back to all models while populating tells nobody";

    // A click on a row, as the drop-down reports it.
    const auto click = [&filter](const std::string& key) {
        const auto row = filter->getDropdown()->getRow(key);
        ASSERT_TRUE(row);
        row->rowClicked.emit(true, *row);
    };
    click("harbour");
    EXPECT_EQ(activeProject(), (std::pair<std::wstring, std::wstring>{L"harbour", L"p-harbour"}))
        << "the first model of a name gives the project";
    EXPECT_EQ(changes, std::vector<std::string>{"harbour"});
    EXPECT_EQ(filter->getSelectedProjectId(), "harbour");
    EXPECT_EQ(ui(*filter)->label()->text(), QStringLiteral("harbour"));

    click("p-samples");
    EXPECT_EQ(activeProject(), (std::pair<std::wstring, std::wstring>{}));
    EXPECT_EQ(changes.back(), "p-samples");

    click("allModels");
    EXPECT_EQ(changes.back(), "");
    EXPECT_EQ(filter->getSelectedProjectId(), "");
    EXPECT_EQ(ui(*filter)->label()->text(), QStringLiteral("All Models"));

    // A rebuild that finds the chosen project chooses it again.
    click("Zeta");
    changes.clear();
    records->deliver({projectRecord(6, L"Another", L"p-another")});
    EXPECT_EQ(filter->getSelectedRow()->getKey(), "Zeta");
    EXPECT_EQ(changes, std::vector<std::string>{"Zeta"});
}

// The list tells of every change; the rows are made again only when they
// change, and then end as a filter made from scratch shows them.
TEST_F(ProjectFilterTest, ANewListKeepsRowsThatStayAsTheyWereAndEndsAsAFreshFilter)
{
    std::unique_ptr<FendraProjectFilterWidget> filter = makeFilter();
    records->deliver({projectRecord(1, L"harbour", L"p-harbour"), projectRecord(2, L"Zeta", L"p-zeta")});
    filter->setSelectedRow("Zeta");
    const auto all = filter->getDropdown()->getRow("allModels");
    const auto zeta = filter->getDropdown()->getRow("Zeta");
    const auto harbour = filter->getDropdown()->getRow("harbour");
    ASSERT_TRUE(all && zeta && harbour);

    changes.clear();
    records->deliver({projectRecord(3, L"harbour", L"p-other")});
    EXPECT_EQ(filter->getDropdown()->getRow("allModels"), all) << "the same projects: no row made again";
    EXPECT_EQ(filter->getDropdown()->getRow("Zeta"), zeta);
    EXPECT_EQ(filter->getDropdown()->getRow("harbour"), harbour);
    EXPECT_EQ(changes, std::vector<std::string>{"Zeta"}) << "the choice is handled again as before";

    // "Alpha" sorts first among the projects, the samples' row comes second.
    records->deliver({projectRecord(4, L"Alpha", L"p-alpha"), projectRecord(5, L"Samples", L"p-samples", true)});
    EXPECT_EQ(filter->getSelectedRow()->getKey(), "Zeta") << "the choice outlives the rows made again";
    std::unique_ptr<FendraProjectFilterWidget> fresh = makeFilter();
    EXPECT_EQ(filter->getItems(), (std::vector<std::string>{"<All Models>", "Sample Models", "Alpha", "Zeta", "harbour"}));
    EXPECT_EQ(filter->getItems(), fresh->getItems());
    const auto keys = [](const FendraProjectFilterWidget& shown) {
        std::vector<std::string> found;
        for (const auto& child : shown.getDropdown()->getChildObjects())
            if (const auto row = std::dynamic_pointer_cast<kvon::uiplatform::dropdown::DropdownRow>(child))
                found.push_back(row->getKey());
        return found;
    };
    EXPECT_EQ(keys(*filter), keys(*fresh)) << "the same rows in the same order";
    EXPECT_EQ(keys(*filter), (std::vector<std::string>{"allModels", "p-samples", "Alpha", "Zeta", "harbour"}));
    EXPECT_EQ(form(*filter)->findChildren<kvon::DropdownRowQWidget*>().size(),
              form(*fresh)->findChildren<kvon::DropdownRowQWidget*>().size())
        << "no row of an earlier list is left behind";
}

TEST_F(ProjectFilterTest, TheChoiceIsStoredAndAMissingProjectStaysChosen)
{
    records->deliver({projectRecord(1, L"Bridge", L"p-bridge")});
    {
        std::unique_ptr<FendraProjectFilterWidget> filter = makeFilter();
        const auto row = filter->getDropdown()->getRow("Bridge");
        ASSERT_TRUE(row);
        row->rowClicked.emit(true, *row);
    }
    kvon::uiplatform::widget::UISettings stored("gui://home/options/projectsFilter", *fixture.app->UserSettings());
    EXPECT_EQ(stored.loadString("activeProject", std::string()), "Bridge");

    fixture.app->SetActiveFendraProject(std::wstring(), std::wstring());
    {
        std::unique_ptr<FendraProjectFilterWidget> filter = makeFilter();
        EXPECT_EQ(activeProject().second, L"p-bridge") << "restored at start, with full effect";
        EXPECT_EQ(filter->getSelectedRow()->getKey(), "Bridge");
    }

    // Started without the project in the list: all models show, the stored
    // choice stays.
    fixture.app->models = std::make_unique<kvon::ModelBrowserModel>(nullptr);
    changes.clear();
    {
        std::unique_ptr<FendraProjectFilterWidget> filter = makeFilter();
        EXPECT_EQ(filter->getSelectedRow()->getKey(), "allModels");
        EXPECT_EQ(filter->getSelectedProjectId(), "Bridge");
        EXPECT_TRUE(changes.empty());
    }
    EXPECT_EQ(stored.loadString("activeProject", std::string()), "Bridge");
}

TEST_F(ProjectFilterTest, APressOnTheLabelOpensTheListUnlessTheFilterIsLocked)
{
    std::unique_ptr<FendraProjectFilterWidget> filter = makeFilter();
    QWidget* widget = form(*filter);
    widget->resize(300, 30);
    widget->show();
    const auto pressLabel = [filter = filter.get()] {
        kvon::FendraProjectFilterQWidget* qt = ui(*filter);
        const QPoint at = qt->label()->geometry().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, qt->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(qt, &press);
    };

    filter->setEditable(false);
    pressLabel();
    EXPECT_FALSE(filter->getDropdown()->getVisible());
    EXPECT_FALSE(ui(*filter)->dropdownButton()->isEnabled());

    filter->setEditable(true);
    pressLabel();
    EXPECT_TRUE(filter->getDropdown()->getVisible());
    EXPECT_GE(filter->getDropdown()->getQWidget()->width(), 300) << "at least as wide as the filter";

    // The list closed by the press that lands on the label (its window lost
    // activation) stays closed; the next press opens it.
    kvon::uiplatform::qt::QElideLabel* label = ui(*filter)->label();
    QCursor::setPos(label->mapToGlobal(label->rect().center()));
    ASSERT_TRUE(label->rect().contains(label->mapFromGlobal(QCursor::pos()))) << "the pointer is over the label";
    filter->getDropdown()->hide();
    filter->getDropdown()->getImpl()->popup()->focusLost.emit(true);
    pressLabel();
    EXPECT_FALSE(filter->getDropdown()->getVisible()) << "the dismissing press is swallowed";
    pressLabel();
    EXPECT_TRUE(filter->getDropdown()->getVisible());

    // Choosing a row closes the list.
    const auto row = filter->getDropdown()->getRow("allModels");
    ASSERT_TRUE(row);
    row->rowClicked.emit(true, *row);
    EXPECT_FALSE(filter->getDropdown()->getVisible());
}

} // namespace
