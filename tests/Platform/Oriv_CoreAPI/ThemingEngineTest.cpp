#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/PointCloudShading.h>
#include <Oriv_CoreAPI/ThemeClassBreaks.h>
#include <Oriv_CoreAPI/ThemingColorPalette.h>
#include <Oriv_CoreAPI/ThemingConfig.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_CoreAPI/Themings.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/ColorUtil.h>

#include <QFile>

#include <gtest/gtest.h>

using kvon::Color;
using kvon::Dom;
using kvon::api::ThemeClassBreaks;
using kvon::api::ThemingConfig;
using kvon::api::ThemingItem;

TEST(ThemeClassBreaks, DistributionsMatchHandComputedTables)
{
    using R = std::vector<ThemeClassBreaks::Range>;
    const std::vector<double> oneToTen = {7, 1, 2, 3, 4, 5, 6, 8, 9, 10};
    const struct {
        const char* name;
        std::vector<double> values;
        unsigned distribution, buckets;
        R expected;
    } cases[] = {
        {"equal", oneToTen, 2, 3, {{1, 4}, {4, 7}, {7, 10}}},
        {"quantile", oneToTen, 1, 5, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}},
        {"individual", {3, 1, 3, 2}, 0, 9, {{1, 1}, {2, 2}, {3, 3}}},
        {"fewer values than buckets", {5, 5, 6}, 2, 4, {{5, 5}, {6, 6}}},
        {"logarithm", {1, 5, 10, 50, 100, 1000, -3, 0}, 3, 3, {{1, 10}, {10, 100}, {100, 1000}}},
        // Mean 5, standard deviation 2.
        {"standard deviation", {2, 4, 4, 4, 5, 5, 7, 9}, 4, 4, {{2, 3}, {3, 5}, {5, 7}, {7, 9}}},
        {"natural breaks", {1, 2, 3, 10, 11, 12, 20, 21, 22}, 5, 3, {{1, 3}, {10, 12}, {20, 22}}},
        {"no buckets", oneToTen, 2, 0, {}},
        {"no values", {}, 1, 4, {}},
    };
    for (const auto& c : cases) {
        const R got = ThemeClassBreaks::Compute(c.values, c.distribution, c.buckets);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-9) << c.name << " bucket " << i;
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-9) << c.name << " bucket " << i;
        }
    }
    const R equal = ThemeClassBreaks::EqualInterval(0, 10, 2);
    EXPECT_EQ(ThemeClassBreaks::BucketOf(equal, 5), 0) << "a bound belongs to the lower bucket";
    EXPECT_EQ(ThemeClassBreaks::BucketOf(equal, 5.01), 1);
    EXPECT_EQ(ThemeClassBreaks::BucketOf(equal, 10.5), -1);
}

TEST(ThemeClassBreaks, NaturalBreaksOfManyValuesKeepTheDataRange)
{
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i)
        values.push_back(i < 10000 ? i % 100 : 1000 + i % 100);
    const auto got = ThemeClassBreaks::Compute(values, ThemingConfig::Distribution_NaturalBreaks, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 0);
    EXPECT_EQ(got[0].second, 99);
    EXPECT_EQ(got[1].first, 1000);
    EXPECT_EQ(got[1].second, 1099);
}

TEST(ThemingConfig, JsonRoundTripAndRefusals)
{
    ThemingConfig c;
    c.name = L"Höhe";
    c.id = L"abc";
    c.numBuckets = 7;
    c.priority = 3;
    c.transparency = 40;
    c.progressionType = ThemingConfig::Progression_HsvClockwise;
    c.colors = {Color(1, 2, 3, 4), Color(250, 128, 0, 255)};
    c.distribution = ThemingConfig::Distribution_NaturalBreaks;
    c.enabled = false;
    c.className = L"Building";
    c.propertyName = L"Height";
    c.subsetPath = L"/3/1";
    c.subsetFilter = L"Height > 2";
    c.minValue = -1.5;
    c.maxValue = 2.25;
    Dom dom;
    c.to(dom);
    ThemingConfig back;
    ASSERT_TRUE(back.from(dom));
    Dom again;
    back.to(again);
    EXPECT_EQ(dom, again);
    EXPECT_EQ(back.name, L"Höhe");
    EXPECT_EQ(back.colors.size(), 2u);
    EXPECT_TRUE(back.colors[1] == Color(250, 128, 0, 255));

    for (const char* bad : {R"([])", R"({"themingType": 3})", R"({"transparency": 101})", R"({"distribution": 6})",
                            R"({"colors": ["red"]})", R"({"name": 5})", R"({"enabled": "yes"})"}) {
        ThemingConfig keep;
        keep.name = L"kept";
        EXPECT_FALSE(keep.from(Dom::FromJson(std::string(bad)))) << bad;
        EXPECT_EQ(keep.name, L"kept") << bad;
    }
}

class ThemingEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db);
        QString why;
        block = db->AddClass(L"Block", kvon::ClassType_Building,
                             {{L"Height", fdo::DataType_Double}, {L"Kind", fdo::DataType_String}}, &why);
        ASSERT_GE(block, 0) << why.toStdString();
        kvon::DatabaseTable table(db.get(), block);
        const struct {
            double height;
            const wchar_t* kind;
        } rows[] = {{1, L"shed"}, {2, L"house"}, {3, L"house"}, {4, L"tower"}, {5, L"tower"}, {6, L"house"}};
        for (const auto& r : rows) {
            table.clearPending();
            table.set(L"Height", r.height);
            table.set(L"Kind", std::wstring(r.kind));
            ids.push_back(table.insert());
            ASSERT_GT(ids.back(), 0);
        }
    }

    std::shared_ptr<ThemingItem> make(const ThemingConfig& c)
    {
        return std::dynamic_pointer_cast<ThemingItem>(kvon::api::ThemingFactory::Instance().Create(db.get(), c));
    }

    oriv::test::SampleModelDir sample;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID block = -1;
    std::vector<int64_t> ids;
};

TEST_F(ThemingEngineTest, FeatureThemeColoursEachFeatureByItsBucket)
{
    ThemingConfig c;
    c.id = L"t";
    c.className = L"Block";
    c.propertyName = L"Height";
    c.numBuckets = 3;
    c.distribution = ThemingConfig::Distribution_EqualInterval;
    c.colors = {Color(0, 0, 255), Color(255, 0, 0)};
    c.transparency = 50;
    auto theme = make(c);
    ASSERT_TRUE(theme);
    ASSERT_TRUE(theme->refresh());
    ASSERT_EQ(theme->getNumValidBuckets(), 3u);
    fdo::Value lo, hi;
    ASSERT_TRUE(theme->getRangeAtIndex(lo, hi, 1));
    EXPECT_DOUBLE_EQ(lo.AsReal(), 1 + 5.0 / 3);
    EXPECT_DOUBLE_EQ(hi.AsReal(), 1 + 10.0 / 3);
    EXPECT_EQ(theme->getMinValue(), 1);
    EXPECT_EQ(theme->getMaxValue(), 6);
    EXPECT_EQ(theme->classNumber(), block);
    Color color;
    ASSERT_TRUE(theme->featureColor(ids[0], color));
    EXPECT_TRUE(color == Color(0, 0, 255, 127)) << "first bucket, half transparent";
    ASSERT_TRUE(theme->featureColor(ids[5], color));
    EXPECT_TRUE(color == Color(255, 0, 0, 127));
    ASSERT_TRUE(theme->featureColor(ids[2], color));
    Color middle = theme->getColorAtIndex(1);
    middle.a = 127;
    EXPECT_TRUE(color == middle) << "height 3 lies in the middle bucket";
    uint32_t supported = 0;
    EXPECT_FALSE(theme->checkRange(supported));

    // Text is themed by its values; the range check asks for one bucket per value.
    c.propertyName = L"Kind";
    c.distribution = ThemingConfig::Distribution_IndividualValues;
    c.numBuckets = 5;
    theme->configure(c);
    ASSERT_TRUE(theme->refresh());
    ASSERT_EQ(theme->getNumValidBuckets(), 3u);
    ASSERT_TRUE(theme->getRangeAtIndex(lo, hi, 0));
    EXPECT_EQ(lo.AsString(), L"house");
    EXPECT_TRUE(theme->checkRange(supported));
    EXPECT_EQ(supported, 3u);

    // A subset colours only its features; a filter that does not parse colours none.
    c.subsetFilter = L"Height > 4";
    theme->configure(c);
    ASSERT_TRUE(theme->refresh());
    EXPECT_EQ(theme->coloredFeatureCount(), 2u);
    c.subsetFilter = L"x) OR (y";
    theme->configure(c);
    EXPECT_FALSE(theme->refresh());
    EXPECT_EQ(theme->coloredFeatureCount(), 0u);
    EXPECT_EQ(theme->getNumValidBuckets(), 0u);
    c.propertyName = L"NoSuchColumn";
    c.subsetFilter.clear();
    theme->configure(c);
    EXPECT_FALSE(theme->refresh());
}

TEST_F(ThemingEngineTest, CollectionGivesTheHighestPriorityEnabledColour)
{
    ThemingConfig c;
    c.className = L"Block";
    c.propertyName = L"Height";
    c.numBuckets = 1;
    c.colors = {Color(10, 10, 10)};
    c.id = L"low";
    c.name = L"Heights";
    c.priority = 1;
    auto low = make(c);
    c.id = L"high";
    c.priority = 2;
    c.colors = {Color(20, 20, 20)};
    c.subsetFilter = L"Height >= 4";
    auto high = make(c);
    kvon::api::Themings themings;
    themings.addTheme(low);
    themings.addTheme(high);
    EXPECT_EQ(themings.updateClass(block), std::set<kvon::ClassID>{block});
    Color color;
    ASSERT_TRUE(themings.featureColor(block, ids[4], color));
    EXPECT_EQ(color.r, 20);
    ASSERT_TRUE(themings.featureColor(block, ids[0], color));
    EXPECT_EQ(color.r, 10) << "outside the subset the lower theme shows";
    high->setEnabled(false);
    ASSERT_TRUE(themings.featureColor(block, ids[4], color));
    EXPECT_EQ(color.r, 10);

    std::wstring name = L"Heights";
    EXPECT_FALSE(themings.ensureUniqueName(name));
    EXPECT_EQ(name, L"Heights (1)");
    EXPECT_TRUE(themings.swapPriorities(L"low", L"high"));
    EXPECT_EQ(themings.getThemes().front()->id(), L"low");
    EXPECT_EQ(themings.maxPriority(), 2u);

    // A change marks the themes; only they are computed again.
    themings.onFeaturesChanged(block);
    EXPECT_TRUE(low->needsRefresh());
    EXPECT_EQ(themings.updateClass(block).size(), 1u);
    EXPECT_FALSE(low->needsRefresh());
    EXPECT_TRUE(high->needsRefresh()) << "a disabled theme waits until it is enabled";
    EXPECT_TRUE(themings.removeTheme(L"low"));
    EXPECT_FALSE(themings.removeTheme(L"low"));
}

TEST(PointCloudShading, ClassificationCodesAreBoundedAndOrdered)
{
    kvon::api::PointCloudShading shading(nullptr);
    ThemingConfig c;
    c.analysisType = kvon::api::PointCloudShading::Point_Classification;
    const struct {
        double first, last;
        bool ok;
    } cases[] = {{2, 6, true}, {0, 255, true}, {7, 7, true}, {-1, 4, false}, {0, 256, false}, {9, 3, false}};
    for (const auto& k : cases) {
        c.minValue = k.first;
        c.maxValue = k.last;
        shading.configure(c);
        EXPECT_EQ(shading.validateCurrentConfig().empty(), k.ok) << k.first << ".." << k.last;
        EXPECT_EQ(shading.refresh(), k.ok);
        EXPECT_EQ(shading.getNumValidBuckets(), k.ok ? uint32_t(k.last - k.first + 1) : 0u);
    }
    EXPECT_EQ(kvon::api::PointCloudShading::getLidarPointClassifications().at(2).second, L"Ground");
}

TEST(TerrainShading, ColourTableFollowsTheBuckets)
{
    kvon::api::TerrainShading shading(nullptr);
    ThemingConfig c;
    c.analysisType = kvon::api::TerrainShading::Analysis_Slope;
    c.minValue = 0;
    c.maxValue = 40;
    c.numBuckets = 2;
    c.colors = {Color(0, 255, 0), Color(255, 0, 0)};
    shading.configure(c);
    ASSERT_TRUE(shading.refresh());
    const std::vector<Color> table = shading.colorTable(4);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_TRUE(table[0] == Color(0, 255, 0) && table[1] == Color(0, 255, 0));
    EXPECT_TRUE(table[2] == Color(255, 0, 0) && table[3] == Color(255, 0, 0));
    c.maxValue = 95;
    shading.configure(c);
    EXPECT_FALSE(shading.validateCurrentConfig().empty()) << "slopes end at 90 degrees";
    EXPECT_FALSE(shading.refresh());
    EXPECT_TRUE(shading.colorTable(4).empty());
}

TEST(ColorUtil, ProgressionPalettes)
{
    using kvon::ColorUtil::CreateProgressionPalette;
    const auto rgb = CreateProgressionPalette(Color(0, 0, 0), Color(255, 255, 255), 3, 0);
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_EQ(rgb[1].r, 128);
    // Red to blue: counter-clockwise passes green (hue 120), clockwise magenta (300).
    const auto ccw = CreateProgressionPalette(Color(255, 0, 0), Color(0, 0, 255), 3, 1);
    EXPECT_TRUE(ccw[1] == Color(0, 255, 0));
    const auto cw = CreateProgressionPalette(Color(255, 0, 0), Color(0, 0, 255), 3, 2);
    EXPECT_TRUE(cw[1] == Color(255, 0, 255));
    EXPECT_TRUE(CreateProgressionPalette(Color(1, 2, 3), Color(), 0, 0).empty());
}

TEST(ThemingColorPalette, ReadsNameAndColours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Warm.pf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"name": "Warm", "colors": ["#FF0000", "#00FF0080"]})");
    f.close();
    std::wstring name;
    std::vector<Color> colors;
    ASSERT_TRUE(kvon::api::LoadThemingColorPalette(path.toStdWString(), name, colors));
    EXPECT_EQ(name, L"Warm");
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_TRUE(colors[1] == Color(0, 255, 0, 128));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(R"({"name": "Bad", "colors": ["#GG0000"]})");
    f.close();
    EXPECT_FALSE(kvon::api::LoadThemingColorPalette(path.toStdWString(), name, colors));
    EXPECT_EQ(name, L"Warm");
    EXPECT_TRUE(QFile::exists(path)) << "an application file is never set aside";
}
