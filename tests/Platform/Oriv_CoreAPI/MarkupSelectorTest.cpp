// What moves with selected features: the markup they were made from, the
// other features made from it, and what hangs below them; features without
// a markup bring nothing along.

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/StandardClasses.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace kvon;

class MarkupSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QString error;
        db = Database::Create(QDir(folder.path()).absoluteFilePath("m.sqlite").toStdWString(), L"EPSG:32633",
                              &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(StandardClasses::AddMissing(*db, &error)) << error.toStdString();
        building = db->GetClassID(L"Building");
        markupClass = Markup::DbClassID(db.get());
        ASSERT_NE(building, -1);
        ASSERT_NE(markupClass, -1);
        std::vector<int64_t> ids;
        for (int i = 0; i < 4; ++i) {
            DatabaseTable row(db.get(), building);
            ids.push_back(row.insert());
            ASSERT_GE(ids.back(), 0);
        }

        Markup markupRow(db.get());
        markup = ClassFeatureID(markupClass, markupRow.insert());
        ASSERT_GE(markup.featureID, 0);
        const std::wstring markupGuid = markupRow.getGuid();
        // Two buildings made from the markup, a third hanging below the
        // first, a fourth on its own.
        made = ClassFeatureID(building, ids[0]);
        sibling = ClassFeatureID(building, ids[1]);
        child = ClassFeatureID(building, ids[2]);
        alone = ClassFeatureID(building, ids[3]);
        setParent(made, Markup::DbTableName(), markupGuid);
        setParent(sibling, Markup::DbTableName(), markupGuid);
        CityObject row(db.get(), building);
        ASSERT_TRUE(row.queryID(made.featureID));
        setParent(child, L"Building", row.getGuid());
    }

    void setParent(const ClassFeatureID& id, const std::wstring& table, const std::wstring& guid)
    {
        CityObject row(db.get(), id.classID);
        ASSERT_TRUE(row.queryID(id.featureID));
        row.set(CityObject::_ParentTable(), fdo::Value(table));
        row.set(CityObject::_ParentGuid(), fdo::Value(guid));
        ASSERT_TRUE(row.update());
    }

    std::vector<ClassFeatureID> forTransform(const std::vector<ClassFeatureID>& selected) const
    {
        api::InternalSelectionSet set(db.get());
        set.combineFeatures(api::SelectionSet::Add, selected);
        api::MarkupSelector(db.get()).GetSelectionSetForTransform(set);
        std::vector<ClassFeatureID> out;
        set.queryClassFeatureIDs(-1, out);
        return out;
    }

    static std::vector<ClassFeatureID> sorted(std::vector<ClassFeatureID> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QTemporaryDir folder;
    std::unique_ptr<Database> db;
    ClassID building = -1, markupClass = -1;
    ClassFeatureID markup, made, sibling, child, alone;
};

TEST_F(MarkupSelectorTest, AFeatureMadeFromAMarkupBringsTheMarkupAndWhatElseWasMadeFromIt)
{
    const struct {
        const char* name;
        std::vector<ClassFeatureID> selected;
        std::vector<ClassFeatureID> expected;
    } cases[] = {
        {"made from the markup", {made}, {made, sibling, child, markup}},
        {"the markup itself", {markup}, {made, sibling, child, markup}},
        {"below a feature, not from a markup", {child}, {child}},
        {"on its own", {alone}, {alone}},
        {"nothing selected", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forTransform(c.selected), sorted(c.expected)) << c.name;
}
