#include "Framework/ModelData/UserModelsTestList.h"

#include <Framework/ModelData/UserModels.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::ModelData;

namespace {

std::shared_ptr<ModelData> userModelsRecord(int group, int model, const std::wstring& uri)
{
    auto record = std::make_shared<ModelData>(group, model, kvon::Cloud);
    record->uri = uri;
    return record;
}

} // namespace

TEST(UserModels, FindByNumbersSkipsMinusOneAndTakesTheFirstMatch)
{
    modeldatatest::UserModelsTestList list;
    list.records = {userModelsRecord(5, 7, L"/a"), userModelsRecord(5, 7, L"/b")};
    EXPECT_FALSE(list.findData(-1, 5));
    EXPECT_FALSE(list.findData(5, -1));
    EXPECT_EQ(list.dataCalls, 0);
    EXPECT_EQ(list.findData(5, 7), list.records[0]);
    EXPECT_FALSE(list.findData(7, 5));
}

TEST(UserModels, FindByPathFollowsTheFileSystemsCaseAndNormalisesOnlyTheQuery)
{
    modeldatatest::UserModelsTestList list;
    list.records = {userModelsRecord(-1, -1, L"/models/City.sqlite"),
                    userModelsRecord(-1, -1, L"/models/CITY.sqlite"),
                    userModelsRecord(-1, -1, L"/other//Odd.sqlite")};
    // Case-sensitive names: two models that differ only in case stay apart.
    EXPECT_EQ(list.findData(L"/models/CITY.sqlite"), list.records[1]);
    EXPECT_EQ(list.findData(L"/models/City.sqlite"), list.records[0]);
    EXPECT_FALSE(list.findData(L"/MODELS/city.SQLITE"));
    EXPECT_EQ(list.findData(L"/models/./sub/../City.sqlite"), list.records[0]);
    // The stored uri is not normalised, so its odd form is never found.
    EXPECT_FALSE(list.findData(L"/other//Odd.sqlite"));
    EXPECT_FALSE(list.findData(static_cast<const wchar_t*>(nullptr)));
}

TEST(UserModels, RecordIdLookupIsExactAndResetFlagStartsClear)
{
    modeldatatest::UserModelsTestList list;
    list.records = {userModelsRecord(1, 1, L"/a")};
    EXPECT_EQ(list.getModelData(list.records[0]->id), list.records[0]);
    EXPECT_FALSE(list.getModelData(std::wstring(L"unknown")));
    EXPECT_FALSE(list.resetInProgress());
    EXPECT_FALSE(list.getTimestampLastUpdate().empty());
}
