// The roundabout design standards sets: the shipped metric and imperial
// sets listed under their own names with their lengths in metres (imperial
// feet x 0.3048), and sets that cannot be used left out.

#include <Oriv_DesignStandards/RoundaboutDesignStandards.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kvon::RoundaboutDesignStandards;

class RoundaboutDesignStandardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Standards")));
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards"));
        // The roundabout sets and one road set, which is of another domain.
        for (const QString& name : shipped.entryList({QStringLiteral("Roundabout_*"), QStringLiteral("AASHTO_Metric*")},
                                                     QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), standards().filePath(name)));
    }
    QDir standards() const { return QDir(folder.filePath(QStringLiteral("Standards"))); }
    std::wstring resources() const { return folder.path().toStdWString(); }
    void write(const QString& name, const QByteArray& rules)
    {
        for (const auto& [file, text] :
             {std::pair{name + QStringLiteral(".clp.metadata"), QByteArray(R"({"domain-sub-type": "Roundabout"})")},
              std::pair{name + QStringLiteral(".clp"), rules}}) {
            QFile out(standards().filePath(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text);
        }
    }

    QTemporaryDir folder;
};

TEST_F(RoundaboutDesignStandardsTest, TheShippedSetsAreListedWithTheirLengthsInMetres)
{
    const auto sets = RoundaboutDesignStandards::List(resources());
    ASSERT_EQ(sets.size(), 2u);
    struct Expected {
        const wchar_t* key;
        const wchar_t* name;
        int culture;
        double icd, apron, island, radius;
    };
    const Expected expected[] = {
        {L"Roundabout_Imperial", L"Terrovan imperial roundabout values", 1, 36.576, 3.048, 18.288, 304.8},
        {L"Roundabout_Metric", L"Terrovan metric roundabout values", 0, 36.0, 3.0, 18.0, 300.0},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sets[i].key, expected[i].key);
        EXPECT_EQ(sets[i].name, expected[i].name);
        EXPECT_EQ(sets[i].unitCulture, expected[i].culture);
        EXPECT_NEAR(sets[i].inscribedDiameterM, expected[i].icd, 1e-9);
        EXPECT_NEAR(sets[i].apronWidthM, expected[i].apron, 1e-9);
        EXPECT_NEAR(sets[i].islandDiameterM, expected[i].island, 1e-9);
        EXPECT_NEAR(sets[i].verticalTransitionRadiusM, expected[i].radius, 1e-9);
    }
}

TEST_F(RoundaboutDesignStandardsTest, ASetThatCannotBeUsedIsLeftOut)
{
    const struct {
        const char* name;
        QByteArray rules;
    } cases[] = {
        // 20 + 2 x 5 = 30: no room left for the circulatory roadway.
        {"NoRoadway", R"({"unit-culture": 0, "roundel": {"inscribed-diameter": 30, "apron-width": 5,
                         "island-diameter": 20}, "arms": {"vertical-transition-radius": 200}})"},
        {"NoRadius", R"({"unit-culture": 0, "roundel": {"inscribed-diameter": 30, "apron-width": 2,
                        "island-diameter": 10}, "arms": {}})"},
        {"NoCulture", R"({"roundel": {"inscribed-diameter": 30, "apron-width": 2, "island-diameter": 10},
                         "arms": {"vertical-transition-radius": 200}})"},
        {"NotJson", "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QLatin1String(c.name), c.rules);
        EXPECT_FALSE(RoundaboutDesignStandards::Read(QString::fromLatin1(c.name).toStdWString(), resources()));
    }
    EXPECT_EQ(RoundaboutDesignStandards::List(resources()).size(), 2u) << "only the shipped sets";
    // A road set, and a name that leaves the folder, are not read as roundabout sets.
    EXPECT_FALSE(RoundaboutDesignStandards::Read(L"AASHTO_Metric_2011", resources()));
    EXPECT_FALSE(RoundaboutDesignStandards::Read(L"../Standards/Roundabout_Metric", resources()));
}

} // namespace
