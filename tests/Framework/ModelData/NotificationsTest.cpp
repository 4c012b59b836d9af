#include <Framework/ModelData/NotificationInfo.h>
#include <Framework/ModelData/NotificationManager.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <vector>

using kvon::Dom;
using kvon::NotificationHandler;
using kvon::NotificationInfo;
using kvon::NotificationManager;

namespace {

class NotificationsTestHandler : public NotificationHandler {
public:
    void Start() override {}
};

} // namespace

TEST(NotificationInfo, JsonForm)
{
    const NotificationInfo info(L"2024-01-01", L"Modèle", L"2", L"");
    const Dom json = info.ToJson();
    EXPECT_EQ(json.ToJson(), R"({"creationDate":"2024-01-01","category":"Modèle","categoryVersion":"2","operationType":""})");

    NotificationInfo read(L"a", L"b", L"c", L"d");
    read.FromJson(Dom::Array());
    read.FromJson(Dom("text"));
    EXPECT_EQ(read.GetCategory(), L"b"); // no object: unchanged
    read.FromJson(Dom::FromJson(R"({"creationDate":"x","categoryVersion":"3","operationType":"add"})"));
    EXPECT_EQ(read.GetCreationDate(), L"x");
    EXPECT_EQ(read.GetCategory(), L"");
    EXPECT_EQ(read.GetCategoryVersion(), L"3");
    EXPECT_EQ(read.GetOperationType(), L"add");
    NotificationInfo back;
    back.FromJson(info.ToJson());
    EXPECT_EQ(back.GetCategory(), L"Modèle");
}

TEST(NotificationManager, RegistryByIdentifier)
{
    NotificationManager* manager = NotificationManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    const auto id = NotificationHandler::CloudServiceNotifications;
    EXPECT_EQ(manager->GetHandler(id), nullptr);

    NotificationsTestHandler a;
    NotificationsTestHandler b;
    manager->RegisterHandler(NotificationHandler::NoHandler, &a);
    EXPECT_EQ(manager->GetHandler(NotificationHandler::NoHandler), nullptr);
    manager->RegisterHandler(id, &a);
    manager->RegisterHandler(id, &b);
    EXPECT_EQ(manager->GetHandler(id), &b);
    manager->RegisterHandler(id, nullptr);
    EXPECT_EQ(manager->GetHandler(id), nullptr);
    manager->RegisterHandler(id, &a);
    manager->UnregisterHandler(id);
    manager->UnregisterHandler(id);
    EXPECT_EQ(manager->GetHandler(id), nullptr);

    std::vector<int> calls;
    a.notified.connect([&](const NotificationInfo* info) { calls.push_back(info->GetOperationType() == L"x" ? 1 : 0); });
    a.notified.connect([&](const NotificationInfo*) { calls.push_back(2); });
    const NotificationInfo info(L"", L"", L"", L"x");
    a.fireNotify(&info);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}
