// The model browser's view of the list: type, group and search filters and
// the five sort keys; the filter settings.

#include "ModelBrowserTestApp.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>

#include <Framework/ModelData/UserModels.h>

#include <gtest/gtest.h>

#include <QSettings>

#include <map>
#include <memory>
#include <string>
#include <vector>

using kvon::ModelBrowserViewModel;
using kvon::ModelData;

namespace viewmodeltest {

class ViewModelTestList : public kvon::UserModels {
public:
    Records records;
    Records data() const override { return records; }
    void reset() override {}

protected:
    std::shared_ptr<ModelData> createModelData(kvon::KvonModel*) override { return nullptr; }
};

std::shared_ptr<ModelData> viewRecord(const std::wstring& name, int type, int group, const std::wstring& date,
                                      const std::wstring& groupName = L"", const std::wstring& account = L"")
{
    auto record = std::make_shared<ModelData>(group, group == -1 ? -1 : 1, static_cast<kvon::ModelType>(type));
    record->name = name;
    record->lastUpdate = date;
    record->groupname = groupName;
    record->accountname = account;
    return record;
}

std::vector<std::wstring> viewNames(const ModelBrowserViewModel& view)
{
    std::vector<std::wstring> names;
    for (const auto& record : view.data())
        names.push_back(record->name);
    return names;
}

class ModelBrowserViewModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // local, recent local, connected, cloud-only (two groups)
        list.records = {viewRecord(L"Local", kvon::Local, -1, L"2026-01-02T00:00:00"),
                        viewRecord(L"Recent", kvon::Local | kvon::RecentlyUsed, -1, L"2026-01-04T00:00:00"),
                        viewRecord(L"Connected", kvon::Connected, 12, L"2026-01-01T00:00:00", L"Roads", L"beta"),
                        viewRecord(L"CloudA", kvon::Cloud, 7, L"2026-01-03T00:00:00", L"bridges", L"Alpha"),
                        viewRecord(L"CloudB", kvon::Cloud, 7, L"2025-12-31T00:00:00", L"Other", L"Zed")};
        view = std::make_unique<ModelBrowserViewModel>(&list);
        view->changed.connect([this] { ++changes; });
    }

    ViewModelTestList list;
    std::unique_ptr<ModelBrowserViewModel> view;
    int changes = 0;
};

} // namespace viewmodeltest

using namespace viewmodeltest;

TEST_F(ModelBrowserViewModelTest, DefaultShowsEverythingNewestFirst)
{
    EXPECT_EQ(viewNames(*view),
              (std::vector<std::wstring>{L"Recent", L"CloudA", L"Local", L"Connected", L"CloudB"}));
    list.modelsChanged.emit(true);
    EXPECT_EQ(changes, 1) << "the list's change is passed on";
}

TEST_F(ModelBrowserViewModelTest, TypeFilterBits)
{
    view->setSorting(ModelBrowserViewModel::None, ModelBrowserViewModel::Ascending);
    const struct {
        int bits;
        std::vector<std::wstring> names;
    } cases[] = {
        {1, {L"Recent"}},
        {2, {L"Local", L"Recent", L"Connected"}},
        {4, {L"CloudA", L"CloudB"}},
        {3, {L"Local", L"Recent", L"Connected"}},
        {5, {L"Recent", L"CloudA", L"CloudB"}},
    };
    for (const auto& c : cases) {
        view->setFilter(c.bits, {});
        EXPECT_EQ(viewNames(*view), c.names) << c.bits;
    }
}

TEST_F(ModelBrowserViewModelTest, GroupFilterDropsLocalRecordsEvenWithAListedGroup)
{
    list.records.push_back(viewRecord(L"LocalInGroup", kvon::Local, 7, L"2026-01-05T00:00:00"));
    view->setSorting(ModelBrowserViewModel::None, ModelBrowserViewModel::Ascending);
    view->setFilter(0, {7});
    EXPECT_EQ(viewNames(*view), (std::vector<std::wstring>{L"CloudA", L"CloudB"}));
}

TEST_F(ModelBrowserViewModelTest, SearchNeedsEveryWordInSomeValueIgnoringCase)
{
    view->setSorting(ModelBrowserViewModel::None, ModelBrowserViewModel::Ascending);
    list.records[3]->lastUpdateUserInfo = kvon::Dom::Object();
    list.records[3]->lastUpdateUserInfo["firstName"] = "Ada";
    list.records[3]->lastUpdateUserInfo["lastName"] = "Lovelace";
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"clouda BRIDGES", {L"CloudA"}},
        {L"roads connected", {L"Connected"}},
        {L"\"Ada Lovelace\"", {L"CloudA"}},
        {L"\"ada lovelace\"", {}},
        {L"cloud zed", {L"CloudB"}},
        {L"   ", {L"Local", L"Recent", L"Connected", L"CloudA", L"CloudB"}},
        {L"nothing", {}},
    };
    for (const auto& c : cases) {
        view->setSearchStr(c.text);
        EXPECT_EQ(viewNames(*view), c.names);
    }
    EXPECT_EQ(changes, 7) << "each setter notifies, also without a change";
}

TEST_F(ModelBrowserViewModelTest, ProjectFilterWithoutProjectModeHasNoEffect)
{
    view->setFendraProjectFilter(L"project-1");
    EXPECT_EQ(view->data().size(), list.records.size());
}

TEST_F(ModelBrowserViewModelTest, SortKeysAndDirections)
{
    auto project = std::make_shared<kvon::FendraModelData>(3, 3, kvon::Cloud);
    project->name = L"InProject";
    project->projectName = L"aaa";
    project->folder = std::make_shared<kvon::FendraModelData::Folder>(kvon::FendraModelData::Folder{L"F", L"1", nullptr});
    list.records.push_back(project);

    view->Sort(ModelBrowserViewModel::ModelName, ModelBrowserViewModel::Ascending);
    EXPECT_EQ(viewNames(*view), (std::vector<std::wstring>{L"CloudA", L"CloudB", L"Connected", L"InProject",
                                                           L"Local", L"Recent"}));
    view->Sort(ModelBrowserViewModel::Author, ModelBrowserViewModel::Descending);
    EXPECT_EQ(viewNames(*view).front(), L"CloudB");
    view->Sort(ModelBrowserViewModel::GroupName, ModelBrowserViewModel::Ascending);
    EXPECT_EQ(viewNames(*view)[3], L"CloudA") << "\"bridges\" sorts as \"BRIDGES\"";
    view->Sort(ModelBrowserViewModel::Project, ModelBrowserViewModel::Ascending);
    EXPECT_EQ(viewNames(*view).back(), L"InProject") << "records without a project have empty keys and come first";
    EXPECT_EQ(view->getSortProperty(), ModelBrowserViewModel::Project);
    EXPECT_EQ(view->getSortOrder(), ModelBrowserViewModel::Ascending);
    view->Sort(ModelBrowserViewModel::None, ModelBrowserViewModel::Descending);
    EXPECT_EQ(viewNames(*view).front(), L"Local") << "the list's own order";
}

TEST_F(ModelBrowserViewModelTest, FilterConfigHasOneDescriptorPerGroup)
{
    view->setFilter(4, {7});
    std::map<ModelBrowserViewModel::TypeFilter, bool> types;
    std::vector<std::shared_ptr<ModelBrowserViewModel::GroupFilterDescr>> groups;
    view->filterConfig(types, groups);
    EXPECT_FALSE(types[ModelBrowserViewModel::Recent]);
    EXPECT_TRUE(types[ModelBrowserViewModel::Cloud]);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->groupId, 7) << "account Alpha before beta";
    EXPECT_EQ(groups[0]->groupName, L"bridges") << "the first record names the group";
    EXPECT_TRUE(groups[0]->selected);
    EXPECT_FALSE(groups[1]->selected);
}

TEST(ModelBrowserViewModelSettings, StoreAndRestoreTheFilters)
{
    modelbrowsertest::ModelBrowserAppFixture fixture;
    ASSERT_NE(fixture.app->UserSettings(), nullptr);
    ViewModelTestList list;
    {
        ModelBrowserViewModel view(&list);
        view.setFilter(5, {12, 7});
        view.storeFilterSettings();
    }
    EXPECT_EQ(fixture.app->UserSettings()->value(QStringLiteral("ModelBrowser.GroupFilter")).toString(),
              QStringLiteral("12,7"));
    fixture.app->UserSettings()->setValue(QStringLiteral("ModelBrowser.GroupFilter"), QStringLiteral("12,,x,7"));
    ModelBrowserViewModel restored(&list);
    int changes = 0;
    restored.changed.connect([&changes] { ++changes; });
    restored.restoreFilterSettings();
    std::map<ModelBrowserViewModel::TypeFilter, bool> types;
    std::vector<std::shared_ptr<ModelBrowserViewModel::GroupFilterDescr>> groups;
    restored.filterConfig(types, groups);
    EXPECT_TRUE(types[ModelBrowserViewModel::Recent]);
    EXPECT_FALSE(types[ModelBrowserViewModel::Local]);
    EXPECT_TRUE(types[ModelBrowserViewModel::Cloud]);
    EXPECT_EQ(changes, 0);
    // The group filter holds 12, 0 and 7: a record of group 0 passes.
    list.records = {viewRecord(L"Zero", kvon::Cloud, 0, L""), viewRecord(L"Five", kvon::Cloud, 5, L"")};
    EXPECT_EQ(viewNames(restored), (std::vector<std::wstring>{L"Zero"}));
}
