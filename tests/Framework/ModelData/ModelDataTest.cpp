#include <Framework/ModelData/ModelData.h>
#include "Framework/ModelData/UserModelsTestList.h"

#include <Framework/ModelData/UserModels.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::FendraModelData;
using kvon::ModelData;

namespace {

ModelData filledModelRecord()
{
    ModelData record(12, 34, kvon::Connected);
    record.guid = L"guid-1";
    record.name = L"Stra\u00dfe";
    record.displayName = L"Shown";
    record.description = L"desc";
    record.accountname = L"Account";
    record.groupname = L"Group";
    record.lastUpdate = L"2026-01-02T03:04:05";
    record.lastUpdateUserInfo = Dom::Object();
    record.lastUpdateUserInfo["userId"] = "u1";
    record.size = 5000000000ull;
    record.uri = L"/models/A.sqlite";
    record.imgPath = L"img://modelPreview/x.png";
    record.accountId = L"acc";
    record.dbVersion = L"15.1.0";
    record.userAccess = kvon::Author;
    record.isAdmin = true;
    record.isSampleModel = true;
    record.LandweaveFlag = true;
    return record;
}

std::shared_ptr<FendraModelData::Folder> folderChain()
{
    auto top = std::make_shared<FendraModelData::Folder>(FendraModelData::Folder{L"Top", L"f1", nullptr});
    auto middle = std::make_shared<FendraModelData::Folder>(FendraModelData::Folder{L"Middle", L"f2", top});
    return std::make_shared<FendraModelData::Folder>(FendraModelData::Folder{L"Leaf", L"f3", middle});
}

} // namespace

TEST(ModelData, RoundTripKeepsEveryFieldAndTheKeyOrder)
{
    const ModelData record = filledModelRecord();
    const Dom json = record.toJson();
    std::vector<std::string> keys;
    for (const Dom::Member& member : json.objects())
        keys.push_back(member.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "guid", "name", "displayName", "description", "accountname",
                                              "groupname", "lastUpdate", "lastUpdateUserInfo", "size", "uri", "type",
                                              "imgPath", "modelId", "groupId", "accountId", "dbVersion", "userAccess",
                                              "isAdmin", "isSampleModel", "LandweaveFlag"}));
    EXPECT_EQ(json["userAccess"].asString(), "Author");
    EXPECT_EQ(json["size"].asInt(), 5000000000ll);

    ModelData back;
    back.fromJson(Dom::FromJson(json.ToJson("\t", "\r\n")));
    EXPECT_EQ(back, record);
    EXPECT_EQ(back.id, record.id);
    EXPECT_EQ(back.displayName, L"Shown");

    const ModelData fresh;
    ModelData freshBack;
    freshBack.fromJson(fresh.toJson());
    EXPECT_EQ(freshBack, fresh);
    EXPECT_EQ(freshBack.id, fresh.id);
}

TEST(ModelData, MissingKeysReadAsTheReaderDefaults)
{
    ModelData record = filledModelRecord();
    record.fromJson(Dom::Object());
    EXPECT_TRUE(record.id.empty());
    EXPECT_EQ(record.modelId, 0);
    EXPECT_EQ(record.groupId, 0);
    EXPECT_EQ(static_cast<int>(record.type), 0);
    EXPECT_EQ(record.size, 0u);
    EXPECT_TRUE(record.lastUpdateUserInfo.isNull());
    EXPECT_FALSE(record.isAdmin || record.isSampleModel || record.LandweaveFlag);

    modeldatatest::UserModelsTestList list;
    list.records.push_back(std::make_shared<ModelData>(record));
    EXPECT_TRUE(list.findData(0, 0));
    EXPECT_FALSE(list.findData(-1, -1));
}

TEST(ModelData, UserAccessTextIsExactAndCaseSensitive)
{
    const struct {
        const char* text;
        kvon::UserAccess access;
        const char* written;
    } cases[] = {{"Publisher", kvon::Publisher, "Publisher"}, {"Author", kvon::Author, "Author"},
                 {"Reader", kvon::Reader, "Reader"},          {"author", kvon::UserAccessNone, ""},
                 {"Authors", kvon::UserAccessNone, ""},       {"", kvon::UserAccessNone, ""}};
    for (const auto& c : cases) {
        Dom json = Dom::Object();
        json["userAccess"] = c.text;
        ModelData record;
        record.fromJson(json);
        EXPECT_EQ(record.userAccess, c.access) << c.text;
        EXPECT_EQ(record.toJson()["userAccess"].asString(), c.written) << c.text;
    }
}

TEST(ModelData, EqualityIgnoresIdDisplayNameLocksAndUnserialisedFlags)
{
    const ModelData a = filledModelRecord();
    ModelData b = a;
    b.id = L"other";
    b.displayName = L"other";
    b.downloadPending = true;
    b.removalFlag = true;
    b.isLocked = true;
    b.setLockedUserName(L"Someone");
    EXPECT_EQ(a, b);
    b.name = L"strasse";
    EXPECT_NE(a, b);
}

TEST(ModelData, CopyDropsLockAndRemovalButAssignmentKeepsTheTargets)
{
    ModelData source = filledModelRecord();
    source.isLocked = true;
    source.removalFlag = true;
    source.setLockedUserId(L"owner");

    const ModelData copy(source);
    EXPECT_EQ(copy.id, source.id);
    EXPECT_FALSE(copy.isLocked);
    EXPECT_FALSE(copy.removalFlag);
    EXPECT_TRUE(copy.lockedUserInfo.isNull());

    ModelData target;
    target.isLocked = false;
    target.removalFlag = false;
    target.setLockedUserName(L"mine");
    target = source;
    EXPECT_EQ(target.id, source.id);
    EXPECT_FALSE(target.isLocked);
    EXPECT_FALSE(target.removalFlag);
    EXPECT_EQ(target.getLockedUserName(), L"mine");
    EXPECT_TRUE(target.getLockedUserId().empty());
}

TEST(ModelData, SetLockedUserNameTurnsNullIntoAnObjectWithOneKey)
{
    ModelData record;
    record.setLockedUserName(L"\u00c5sa");
    ASSERT_TRUE(record.lockedUserInfo.isObject());
    EXPECT_EQ(record.lockedUserInfo.size(), 1u);
    EXPECT_EQ(record.lockedUserInfo["UserName"].asString(), "\xc3\x85sa");
    EXPECT_EQ(record.getLockedUserName(), L"\u00c5sa");
}

TEST(ModelData, KindQueries)
{
    FendraModelData project(1, 2, static_cast<kvon::ModelType>(kvon::Local | kvon::RecentlyUsed));
    project.itemId = L"item";
    EXPECT_FALSE(project.isFendra());
    project.type = kvon::Connected;
    EXPECT_TRUE(project.isFendra());

    project.isSampleModel = true;
    project.userAccess = kvon::Publisher;
    EXPECT_TRUE(project.isReadonly());

    ModelData cloud(1, 2, kvon::Cloud);
    cloud.userAccess = kvon::Reader;
    EXPECT_TRUE(cloud.isReadonly());
    cloud.userAccess = kvon::Author;
    EXPECT_FALSE(cloud.isReadonly());

    FendraModelData viewer(1, 2, kvon::Cloud);
    viewer.userAccess = kvon::Reader;
    EXPECT_TRUE(viewer.isViewonly());
    viewer.userAccess = kvon::Author;
    EXPECT_FALSE(viewer.isViewonly());
}

TEST(FendraModelData, RoundTripWithAThreeLevelFolderChain)
{
    FendraModelData record(3, 4, kvon::Cloud);
    record.hubId = L"hub";
    record.projectId = L"p";
    record.projectName = L"Project";
    record.itemId = L"item";
    record.storageId = L"store";
    record.isLocked = true;
    record.lockedTime = L"2026-01-01T00:00:00";
    record.setLockedUserId(L"q");
    record.folder = folderChain();

    const Dom json = record.toJson();
    EXPECT_EQ(json["folder"]["folderName"].asString(), "Leaf");
    EXPECT_EQ(json["folder"]["parentFolder"]["parentFolder"]["folderId"].asString(), "f1");
    EXPECT_FALSE(json["folder"]["parentFolder"]["parentFolder"].has("parentFolder"));
    EXPECT_EQ(json["lockedUserInfo"]["QuasilId"].asString(), "q");

    FendraModelData back;
    back.fromJson(json);
    EXPECT_EQ(static_cast<const ModelData&>(back), static_cast<const ModelData&>(record));
    EXPECT_EQ(back.projectName, L"Project");
    EXPECT_TRUE(back.isLocked);
    EXPECT_EQ(back.getLockedUserId(), L"q");
    ASSERT_TRUE(back.folder && back.folder->parent && back.folder->parent->parent);
    EXPECT_EQ(back.folder->parent->parent->name, L"Top");
    EXPECT_FALSE(back.folder->parent->parent->parent);

    // No "folder": the chain stays.
    Dom withoutFolder = json;
    withoutFolder.remove("folder");
    const auto kept = back.folder;
    back.fromJson(withoutFolder);
    EXPECT_EQ(back.folder, kept);
    // A record without a folder writes no key.
    EXPECT_FALSE(FendraModelData().toJson().has("folder"));
}

TEST(FendraModelData, AssignmentSharesTheFolderChainAndStaysEqual)
{
    FendraModelData source(3, 4, kvon::Cloud);
    source.projectId = L"p";
    source.folder = folderChain();
    FendraModelData target;
    target = source;
    EXPECT_EQ(target.folder, source.folder);
    EXPECT_EQ(target, source);

    // From a plain record only the base fields move.
    FendraModelData project;
    project.projectId = L"keep";
    const ModelData& plain = filledModelRecord();
    project = plain;
    EXPECT_EQ(project.projectId, L"keep");
    EXPECT_EQ(project.name, plain.name);
}
