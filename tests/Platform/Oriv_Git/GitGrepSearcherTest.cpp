// The feature search over a model's rows: how the grep arguments choose
// patterns (whole words, all of them) and classes, what a match row holds,
// and arguments that cannot be read.

#include <Oriv_Git/GitGrepSearcher.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kvon;

namespace {

// The sample model plus a class with a description column.
class GitGrepSearcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(CreateSampleModel(dir.path(), "M", &error)) << error.toStdString();
        db = Database::Open(dir.filePath("M.sqlite").toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_GE(db->AddClass(L"Landmark", ClassType_PointOfInterest,
                               {{L"name", fdo::DataType_String}, {L"Description", fdo::DataType_String}}),
                  0);
        CityObject landmark(db.get(), L"Landmark");
        landmark.set(L"name", std::wstring(L"Old well"));
        landmark.set(L"Description", std::wstring(L"Dug in 1820, main water source"));
        ASSERT_GE(landmark.insert(), 0);
    }

    std::vector<fdo::Row> grep(const std::wstring& arguments, bool* ok = nullptr)
    {
        GitGrepSearcher searcher(db->FilesPath());
        std::vector<fdo::Row> rows;
        const bool done = searcher.Grep(arguments, rows);
        if (ok)
            *ok = done;
        else
            EXPECT_TRUE(done) << QString::fromStdWString(searcher.lastError()).toStdString();
        return rows;
    }

    static std::vector<std::wstring> names(const std::vector<fdo::Row>& rows)
    {
        std::vector<std::wstring> out;
        for (const fdo::Row& row : rows)
            out.push_back(row.Def().Name() + L":" + row.Get(L"NAME").AsString());
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(GitGrepSearcherTest, ArgumentsChoosePatternsAndClasses)
{
    struct Case {
        std::wstring arguments;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        // Any case; every class without class folders; text columns only.
        {LR"(-e "MAIN")", {L"Road:Main Street", L"Landmark:Old well"}},
        // Whole words only, and every word of the search.
        {LR"(-e "mil")", {}},
        {LR"(-e "town" --or -e "HALL")", {L"Building:Town hall"}},
        {LR"(-e "hall" --or -e "lane")", {}},
        {LR"(-e "lane" exploded\Road)", {L"Road:Mill Lane"}},
        {LR"(-e "" exploded/Road/ exploded\Building)",
         {L"Road:Main Street", L"Road:Mill Lane", L"Building:Town hall", L"Building:Library", L"Building:Kiosk"}},
        // The whole text in quotes is the one pattern.
        {LR"("survey scan")", {L"DataSource:Survey scan"}},
        // An empty pattern matches every feature of the class.
        {LR"(-e "" exploded\Building)", {L"Building:Town hall", L"Building:Library", L"Building:Kiosk"}},
        // Paths that name no class folder hold nothing.
        {LR"(-e "main" exploded\Nowhere other\Road exploded\..\Road)", {}},
        // Text is data: no SQL or path meaning.
        {LR"(-e "x' OR 1=1 --" exploded\Road";DROP TABLE "Road)", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(grep(c.arguments)), c.expected) << QString::fromStdWString(c.arguments).toStdString();
    EXPECT_TRUE(db->HasTable(L"Road"));
}

TEST(GitGrepSearcherNumbered, ANameAndItsNumberFindThatOneFeature)
{
    // "Building 1" .. "Building 100": the number is a word of its own.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SampleModelOptions options;
    options.features = 200;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), "N", options, &error)) << error.toStdString();
    GitGrepSearcher searcher(dir.filePath("N.files").toStdWString());
    const struct {
        std::wstring arguments;
        size_t count;
    } cases[] = {
        {LR"(-e "Building" --or -e "7" exploded\Building)", 1},
        {LR"("Building 7")", 1},
        {LR"(-e "building" --or -e "" exploded\Building)", 100},
        {LR"(-e "Building" --or -e "7" --or -e "road")", 0},
    };
    for (const auto& c : cases) {
        std::vector<fdo::Row> rows;
        ASSERT_TRUE(searcher.Grep(c.arguments, rows)) << QString::fromStdWString(searcher.lastError()).toStdString();
        ASSERT_EQ(rows.size(), c.count) << QString::fromStdWString(c.arguments).toStdString();
        if (c.count == 1) {
            EXPECT_EQ(rows[0].Get(L"NAME").AsString(), L"Building 7");
        }
    }
}

TEST_F(GitGrepSearcherTest, AMatchRowHoldsIdNameAndDescription)
{
    const std::vector<fdo::Row> rows = grep(LR"(-e "dug IN")");
    ASSERT_EQ(rows.size(), 1u);
    const fdo::Row& row = rows[0];
    EXPECT_EQ(row.Def().Name(), L"Landmark");
    EXPECT_EQ(row.Get(L"NAME").AsString(), L"Old well");
    EXPECT_EQ(row.Get(L"DESCRIPTION").AsString(), L"Dug in 1820, main water source");
    EXPECT_EQ(row.Get(L"ID").AsInt64(), 1);

    // A class without a description column gives a null description.
    const std::vector<fdo::Row> roads = grep(LR"(-e "Mill")");
    ASSERT_EQ(roads.size(), 1u);
    EXPECT_TRUE(roads[0].Get(L"DESCRIPTION").IsNull());
}

TEST_F(GitGrepSearcherTest, UnreadableArgumentsOrFoldersFail)
{
    for (const std::wstring& arguments : {std::wstring(), std::wstring(L"-e"), std::wstring(LR"(-i "main")"),
                                          std::wstring(LR"(exploded\Road -e)")}) {
        bool ok = true;
        EXPECT_TRUE(grep(arguments, &ok).empty());
        EXPECT_FALSE(ok) << QString::fromStdWString(arguments).toStdString();
    }

    std::vector<fdo::Row> rows;
    GitGrepSearcher notAModel(dir.filePath("elsewhere/").toStdWString());
    EXPECT_FALSE(notAModel.Grep(L"-e \"main\"", rows));
    GitGrepSearcher missing(dir.filePath("Gone.files/").toStdWString());
    EXPECT_FALSE(missing.Grep(L"-e \"main\"", rows));
    EXPECT_FALSE(missing.lastError().empty());
    EXPECT_TRUE(rows.empty());
}

} // namespace
