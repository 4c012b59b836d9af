// Edits of drainage structures made through the water-utility service are
// one undo step of the active document, whatever the number of rows.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Services/WaterUtilityServicesImpl.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_CoreAPI/UndoType.h>

#include <gtest/gtest.h>

namespace {

class DrainageEditApp : public kapptest::TestKvonApp {
public:
    using TestKvonApp::TestKvonApp;
    kvon::KvonDocument* ActiveDocument() override { return activeDocument; }
    kvon::KvonDocument* activeDocument = nullptr;
};

} // namespace

class WaterUtilityDrainageEditTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder->writeIdentity();
        folder->addResourceFolders();
        app.reset(new DrainageEditApp(folder->path(), folder->organization()));
        app->SetUseDialogsEnabled(false);
        ASSERT_TRUE(app->LoadSettings());
        boundDocument();
        QString error;
        structures = db()->AddClass(L"DrainageStructure", kvon::ClassType_PipeConnector,
                                    {{kvon::CityObject::_Name(), fdo::DataType_String}}, &error);
        ASSERT_GE(structures, 0) << error.toStdString();
        for (const wchar_t* name : {L"North", L"South", L"East"}) {
            kvon::CityObject row(db(), structures);
            row.set(kvon::CityObject::_Name(), std::wstring(name));
            ids.push_back(row.insert());
            ASSERT_GE(ids.back(), 0);
        }
        ASSERT_TRUE(model->CommitChanges("Add structures", kvon::UndoType_Default));
    }
    void TearDown() override
    {
        if (app)
            static_cast<DrainageEditApp*>(app.get())->activeDocument = nullptr;
        DocumentTest::TearDown();
    }

    std::wstring name(int64_t id) const
    {
        kvon::CityObject row(db(), structures);
        return row.queryID(id) ? row.get(kvon::CityObject::_Name()).AsString() : L"<missing>";
    }
    bool rename(const std::wstring& text)
    {
        for (const int64_t id : ids) {
            kvon::CityObject row(db(), structures);
            if (!row.queryID(id))
                return false;
            row.set(kvon::CityObject::_Name(), text);
            if (!row.update())
                return false;
        }
        return true;
    }

    kvon::ClassID structures = -1;
    std::vector<int64_t> ids;
};

TEST_F(WaterUtilityDrainageEditTest, EditsOfSeveralStructuresUndoAsOneNamedStep)
{
    kvon::WaterUtilityServicesImpl water;
    // No active document: the edits are not even run.
    bool ran = false;
    EXPECT_FALSE(water.editDrainageStructures([&ran] { return ran = true; }));
    EXPECT_FALSE(ran);

    static_cast<DrainageEditApp*>(app.get())->activeDocument = doc.get();
    std::vector<std::wstring> before;
    for (const int64_t id : ids)
        before.push_back(name(id));
    ASSERT_TRUE(water.editDrainageStructures([this] { return rename(L"Gully"); }));
    ASSERT_NE(doc->UndoMessage(), nullptr);
    EXPECT_STREQ(doc->UndoMessage(), "Edit drainage structure");
    for (const int64_t id : ids)
        EXPECT_EQ(name(id), L"Gully");

    kvon::DiffStat diff;
    ASSERT_TRUE(model->UndoCommit(diff));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(name(ids[i]), before[i]);
}

TEST_F(WaterUtilityDrainageEditTest, RefusedEditsCloseNoStep)
{
    kvon::WaterUtilityServicesImpl water;
    static_cast<DrainageEditApp*>(app.get())->activeDocument = doc.get();
    const char* message = doc->UndoMessage();
    const std::string last = message ? message : "";
    EXPECT_FALSE(water.editDrainageStructures([] { return false; }));
    message = doc->UndoMessage();
    EXPECT_EQ(message ? std::string(message) : std::string(), last);
}
