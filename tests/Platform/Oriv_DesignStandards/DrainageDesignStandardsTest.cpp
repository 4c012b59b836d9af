// The drainage design standards: the shipped sets' sections read by name,
// a value of the wrong kind left undefined, and sets that cannot be used
// (another domain, no section, an unsafe name, a malformed slope table).

#include <Oriv_DesignStandards/DrainageDesignStandards.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kvon::DrainageDesignStandards;

// Gives each test its own resource folder with copies of three shipped sets, so a test can
// overwrite a rule file without touching the shipped ones. The folder is deleted with the fixture.
class DrainageDesignStandardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Standards")));
        // A set is a pair of files, the rules and their metadata. The road set is copied too, so
        // that its refusal comes from its domain and not from a missing file.
        for (const char* name : {"PavementDrainage_Metric", "PavementDrainage_Imperial", "AASHTO_Metric_2011"})
            for (const char* end : {".clp", ".clp.metadata"}) {
                const QString file = QString::fromLatin1(name) + QString::fromLatin1(end);
                ASSERT_TRUE(QFile::copy(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/") + file, path(file)));
            }
    }

    QString path(const QString& name) const { return folder.filePath(QStringLiteral("Standards/") + name); }
    std::wstring resources() const { return folder.path().toStdWString(); }
    // Replaces one file of the copied sets. A failed open ends this helper but not the test that
    // called it.
    void write(const QString& name, const QByteArray& text)
    {
        // QFile::copy carries the source's permissions over, so a copy of a read-only file could
        // refuse to be opened for writing; a new file does not inherit them.
        QFile::remove(path(name));
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder;
};

TEST_F(DrainageDesignStandardsTest, ShippedSetsAnswerTheirSections)
{
    // Starts false, so a true can only have been set by the constructor.
    bool ok = false;
    const DrainageDesignStandards metric(L"PavementDrainage_Metric", resources(), "PavementDrainage", ok);
    ASSERT_TRUE(ok);
    double number = -1;
    EXPECT_TRUE(metric.evalMinPipeCover(number));
    EXPECT_DOUBLE_EQ(number, 1.3);
    EXPECT_TRUE(metric.evalLongitudinalOffset(number));
    EXPECT_DOUBLE_EQ(number, 0.914);
    std::wstring text;
    EXPECT_TRUE(metric.evalDefaultInletStyle(text));
    EXPECT_EQ(text, L"Metal Junction - Square");
    EXPECT_TRUE(metric.evalDefaultManholeGlobalSizeName(text));
    EXPECT_EQ(text, L"MH-1200");
    // Not defined: the output is left alone.
    text = L"kept";
    EXPECT_FALSE(metric.evalDefaultPipelineNamePrefix(text));
    EXPECT_EQ(text, L"kept");
    const auto slopes = metric.getPipeSizeSlopeValues();
    ASSERT_EQ(slopes.size(), 5u);
    EXPECT_DOUBLE_EQ(slopes[0].pipeSize, 0.3);
    EXPECT_DOUBLE_EQ(slopes[0].minSlope, 0.0022);

    // Opened at the section "Drainage", not "PavementDrainage" as above. A set object answers from
    // its one section, which is why the pipe cover is not found below.
    const DrainageDesignStandards imperial(L"PavementDrainage_Imperial", resources(), "Drainage", ok);
    ASSERT_TRUE(ok);
    bool insert = false;
    EXPECT_TRUE(imperial.evalAutoInsertDrainageNetwork(insert));
    EXPECT_TRUE(insert) << "both shipped standards lay out a drawn road's network";
    EXPECT_FALSE(imperial.evalMinPipeCover(number)); // another section's value
}

TEST_F(DrainageDesignStandardsTest, SetsThatCannotBeUsedAreNotOpened)
{
    // The third name leads out of the Standards folder and back to a file that exists, so its
    // refusal is owed to the form of the name, not to a failed lookup.
    const struct {
        const wchar_t* name;
        const char* section;
    } refused[] = {
        {L"AASHTO_Metric_2011", "PavementDrainage"},     // a road set
        {L"PavementDrainage_Metric", "Culverts"},        // no such section
        {L"../Standards/PavementDrainage_Metric", "PavementDrainage"},
        {L"Missing", "PavementDrainage"},
    };
    for (const auto& r : refused) {
        // Starts true, so the constructor has to clear it on refusal.
        bool ok = true;
        const DrainageDesignStandards set(r.name, resources(), r.section, ok);
        EXPECT_FALSE(ok) << r.section;
        // A refused set can still be asked: its values count as undefined and its slope table is
        // empty.
        double number = -1;
        EXPECT_FALSE(set.evalMinPipeCover(number));
        EXPECT_TRUE(set.getPipeSizeSlopeValues().empty());
    }
}

TEST_F(DrainageDesignStandardsTest, WrongKindsAndMalformedTablesAreLeftOut)
{
    // Pipe sizes have to be positive and rise from row to row. One bad row empties the whole
    // table: with sizes 0.6 then 0.3 the first row is well formed, yet 0 rows are returned, not 1.
    const struct {
        const char* slopes;
        size_t rows;
    } tables[] = {
        {R"([{"pipe-size": 0.3, "min-slope": 0.005}, {"pipe-size": 0.6, "min-slope": 0.003}])", 2},
        {R"([{"pipe-size": 0.6, "min-slope": 0.005}, {"pipe-size": 0.3, "min-slope": 0.003}])", 0},
        {R"([{"pipe-size": 0.3, "min-slope": "0.005"}])", 0},
        {R"([{"pipe-size": -0.3, "min-slope": 0.005}])", 0},
        {R"({"pipe-size": 0.3})", 0},
    };
    for (const auto& t : tables) {
        // Only the rule file is replaced; the metadata copied by SetUp still marks the set as a
        // drainage set. The cover is text and the inlet style a number, each the wrong kind for
        // its getter.
        write(QStringLiteral("PavementDrainage_Metric.clp"),
              QByteArray(R"({"PavementDrainage": {"MinPipeCover": "1.3", "DefaultInletStyle": 5, "PipeSizeSlopes": )")
                  + t.slopes + "}}");
        bool ok = false;
        const DrainageDesignStandards set(L"PavementDrainage_Metric", resources(), "PavementDrainage", ok);
        // Wrong values inside the section do not keep the set from opening; they are left out one
        // by one.
        ASSERT_TRUE(ok);
        EXPECT_EQ(set.getPipeSizeSlopeValues().size(), t.rows) << t.slopes;
        double number = -1;
        std::wstring text;
        EXPECT_FALSE(set.evalMinPipeCover(number));
        EXPECT_FALSE(set.evalDefaultInletStyle(text));
        // The text "1.3" is not converted, and the caller's number stays as it was.
        EXPECT_EQ(number, -1);
    }
}

} // namespace
