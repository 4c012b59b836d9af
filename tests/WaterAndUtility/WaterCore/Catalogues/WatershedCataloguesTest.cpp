/*
 * Checks the land use and soil catalogues by writing JSON documents into a sample model's data
 * folder, making the model active so that the catalogue singletons read them, and then testing
 * lookups, logged warnings and what save() puts back on disk. The singletons outlive a single
 * test, so each test sets up its own content in a fixed order: write the document, activate,
 * query. Whether save() succeeds depends on how the last read went, because a document that could
 * not be read blocks it until a good one replaces it.
 */
#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/LandUse/LandUseModel.h>
#include <WaterAndUtility/WaterCore/Soil/SoilModel.h>

#include "../ShippedLibraryModel.h"

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using kvon::LandUseModel;
using kvon::SoilModel;

// A sample model; the catalogue documents are written into its data folder.
class WatershedCataloguesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        // Made before the model becomes active, so they hear it.
        LandUseModel::Instance();
        SoilModel::Instance();
    }
    // The data folder string is joined to the subfolder without a separator, so it has to end in
    // one already.
    QString documentPath(const char* folder, const wchar_t* name) const
    {
        return QString::fromStdWString(shipped.model->getModelDataFolder()) + folder + "/" +
               QString::fromWCharArray(name) + ".json";
    }
    QString landUsePath() const { return documentPath("LandUse", LandUseModel::DocumentName); }
    QString soilPath() const { return documentPath("Soil", SoilModel::DocumentName); }
    // Returns a value, so it reports with EXPECT: a fatal ASSERT compiles only in void functions.
    // If the file does not open, the test goes on with an empty document.
    static QByteArray shippedDocument(const char* folder, const wchar_t* name)
    {
        QFile file(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Drainage/") + folder + "/" + QString::fromWCharArray(name) +
                   ".json");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return file.readAll();
    }
    // The file object closes when the function returns, so the bytes are on disk before a
    // following activate() reads them. A failed ASSERT leaves only this helper, not the calling
    // test.
    static void write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing file and an empty one look the same here: both give an empty array.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Passing the same model again makes the catalogues read their documents afresh, which is how
    // a test swaps a document halfway through.
    void activate() { kvon::ApplicationContextDrainage::GetInstance()->onActiveModelChanged(shipped.model.get()); }

    water_test::ShippedLibraryModel shipped;
};

TEST_F(WatershedCataloguesTest, ShippedLandUseRoundTripsAndFollowsTheActiveModel)
{
    const QByteArray original = shippedDocument("LandUse", LandUseModel::DocumentName);
    write(landUsePath(), original);
    int changes = 0;
    auto connection = LandUseModel::Instance().classificationsChanged.connect([&changes] { ++changes; });
    activate();
    EXPECT_EQ(changes, 1);
    LandUseModel& model = LandUseModel::Instance();
    ASSERT_EQ(model.classifications().size(), 6u);
    EXPECT_TRUE(model.classification(10)->isCategory());
    EXPECT_EQ(model.classification(42)->name(), L"1/4 acre");
    EXPECT_FALSE(model.classification(42)->isCategory());
    EXPECT_FALSE(model.classification(99));

    // With the document gone, the bytes read back below can only come from save(), not from the
    // earlier write().
    QFile::remove(landUsePath());
    ASSERT_TRUE(model.save());
    const QByteArray saved = read(landUsePath());
    EXPECT_EQ(saved, original);
    EXPECT_TRUE(saved.contains("\r\n\t\t\"Version\": \"1.00\""));

    model.reset(nullptr); // ignored: the content stays, nobody is told
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model.classification(42));
    // The lambda refers to the local counter, while the signal belongs to a singleton that lives
    // on, so the connection must end before the test returns.
    connection.disconnect();
}

TEST_F(WatershedCataloguesTest, LandUseLeavesAndFaultyClasses)
{
    // Code 13 appears twice, first as the child "Good" and later as the top-level "Again". "Bad"
    // has a number where its child array belongs, which drops its parent "Broken". 4294967306 is
    // 2^32 + 10, so "Big" ends up with code 10.
    write(landUsePath(), R"({"LandUseModel": {"Version": "0.9", "Classifications": [
        {"Name": "Open", "Code": 10, "SubClasses": [{"Name": "Good", "Code": 13}]},
        {"Name": "Broken", "Code": 20, "SubClasses": [{"Name": "Roofs", "Code": 21, "SubClasses": []},
                                                      {"Name": "Bad", "Code": 22, "SubClasses": 5}]},
        {"Name": "Big", "Code": 4294967306, "SubClasses": []},
        {"Name": "Again", "Code": 13, "SubClasses": []}]}})");
    // Has to exist before activate(), as the warnings are logged while the document is read.
    oriv::test::LogCapture log(kvon::Log::Warning);
    activate();
    LandUseModel& model = LandUseModel::Instance();
    const auto classes = model.classifications();
    ASSERT_EQ(classes.size(), 3u); // the class whose child has no array is skipped
    EXPECT_EQ(classes[0]->children().size(), 1u); // a leaf without "SubClasses" stays
    EXPECT_EQ(classes[1]->code(), 10);            // low 32 bits
    EXPECT_TRUE(model.classification(21));        // read before the failure
    EXPECT_FALSE(model.classification(20));
    EXPECT_EQ(model.classification(13)->name(), L"Again"); // the last registered wins
    EXPECT_TRUE(log.contains(L"left out"));
}

TEST_F(WatershedCataloguesTest, SoilCodesAndSave)
{
    // 323 is 256 + 67, and 67 is 'C', so the first two entries share a code. The empty object
    // still counts as a type, with code 0, which makes four.
    write(soilPath(), R"({"SoilModel": {"SoilTypes": [{"Name": "C", "Code": 323}, {"Name": "C again", "Code": 67},
        {}, {"Name": "High", "Code": 200}]}})");
    activate();
    SoilModel& model = SoilModel::Instance();
    std::vector<std::shared_ptr<kvon::SoilType>> types;
    model.getSoilTypes(types);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(model.soilType('C')->name, L"C"); // 323 is C; the first wins
    EXPECT_EQ(types[2]->code, 0);
    ASSERT_TRUE(model.save());
    const QByteArray saved = read(soilPath());
    EXPECT_TRUE(saved.contains("\"Version\": \"1.00\""));
    EXPECT_TRUE(saved.contains("\"Code\": -56")); // 200 as a signed character
    EXPECT_TRUE(saved.contains("\"Code\": 67,\r\n"));

    // The shipped groups, read when the model has none of its own.
    write(soilPath(), shippedDocument("Soil", SoilModel::DocumentName));
    activate();
    // The vector still holds the four types of the first document, so a size of four also shows
    // that the call replaces the contents instead of appending.
    model.getSoilTypes(types);
    ASSERT_EQ(types.size(), 4u);
    for (char group : {'A', 'B', 'C', 'D'})
        EXPECT_TRUE(model.soilType(group)) << group;
}

// A document that exists but does not read is kept byte for byte.
TEST_F(WatershedCataloguesTest, UnreadableDocumentsAreNotOverwritten)
{
    const struct {
        const char* name;
        QByteArray bytes;
        // Null where the case expects no particular message; the log check is then skipped.
        const wchar_t* log;
    } cases[] = {
        {"not JSON", "{\"LandUseModel\": ", L"Invalid land use document"},
        {"no root", "{\"Other\": {}}", L"Invalid land use documentLandUseModel element missing"},
        {"no list", "{\"LandUseModel\": {\"Classifications\": 3}}", nullptr},
    };
    for (const auto& c : cases) {
        write(landUsePath(), c.bytes);
        // A new capture for each case keeps a message from an earlier one from satisfying the
        // check.
        oriv::test::LogCapture log(kvon::Log::Warning);
        activate();
        EXPECT_TRUE(LandUseModel::Instance().classifications().empty()) << c.name;
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log)) << c.name;
        }
        EXPECT_FALSE(LandUseModel::Instance().save()) << c.name;
        EXPECT_EQ(read(landUsePath()), c.bytes) << c.name;
    }
    write(soilPath(), "[1, 2");
    activate();
    EXPECT_FALSE(SoilModel::Instance().save());
    EXPECT_EQ(read(soilPath()), QByteArray("[1, 2"));

    // A good read lifts the mark.
    write(landUsePath(), R"({"LandUseModel": {"Classifications": []}})");
    activate();
    EXPECT_TRUE(LandUseModel::Instance().save());
}
