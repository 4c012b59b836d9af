// Read-only state: forced, local models, and cloud models looked up in the
// application's user model list.

#include "DocumentTestSupport.h"

#include <Framework/KvonModel.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/ModelData/UserModels.h>

#include <Oriv_Data/Database.h>

using namespace doctest;

class ReadOnlyTestUserModels : public kvon::UserModels {
public:
    std::vector<std::shared_ptr<kvon::ModelData>> records;
    std::vector<std::shared_ptr<kvon::ModelData>> data() const override { return records; }
    void reset() override {}

protected:
    std::shared_ptr<kvon::ModelData> createModelData(kvon::KvonModel*) override { return nullptr; }
};

class KvonDocumentReadOnlyTest : public DocumentTest {
protected:
    void setCloudIds(int group, int model)
    {
        ASSERT_TRUE(db()->SetMetaValue("GroupId", std::to_wstring(group)));
        ASSERT_TRUE(db()->SetMetaValue("ModelId", std::to_wstring(model)));
    }
    std::shared_ptr<kvon::ModelData> record(int group, int model, kvon::UserAccess access)
    {
        auto data = std::make_shared<kvon::ModelData>(group, model, kvon::Cloud);
        data->userAccess = access;
        users.records.push_back(data);
        return data;
    }
    ReadOnlyTestUserModels users;
};

TEST_F(KvonDocumentReadOnlyTest, CloudModelsAnswerFromTheUserModelList)
{
    makeApp().userModels = &users;
    TestDocument& d = boundDocument();

    // A local model is never read-only unless forced.
    EXPECT_FALSE(d.IsReadOnly());
    d.ForceReadOnly(true);
    EXPECT_TRUE(d.IsReadOnly());
    d.ForceReadOnly(false);

    setCloudIds(7, 42);
    EXPECT_FALSE(d.IsReadOnly()) << "not in the list";
    record(7, 42, kvon::Reader);
    EXPECT_TRUE(d.IsReadOnly());
    users.records.front()->userAccess = kvon::Author;
    EXPECT_FALSE(d.IsReadOnly());

    // One identifier -1 makes it a local model, whatever the list says.
    record(7, -1, kvon::Reader);
    setCloudIds(7, -1);
    EXPECT_FALSE(d.IsReadOnly());
    app->userModels = nullptr;
}
