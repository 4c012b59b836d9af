// The pipe size list read from the content's pipe size documents: the
// shipped ones, and small documents written for the edge cases.

#include <WaterAndUtility/WaterCore/PipeAnalysis/PipeSizeHelper.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kvon::PipeSizeHelper;
using kvon::Vec2d;

namespace {

// A content folder holding one pipe size document.
class SizeDocument {
public:
    SizeDocument(kvon::UnitCulture culture, const QByteArray& json)
    {
        const QString path = dir.filePath(QString::fromStdWString(PipeSizeHelper::DocumentPath(culture)));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(json);
    }
    std::wstring folder() const { return dir.path().toStdWString(); }

private:
    QTemporaryDir dir;
};

std::vector<double> widths(const PipeSizeHelper& helper)
{
    std::vector<Vec2d> sizes;
    helper.getPipeSizeList(sizes);
    std::vector<double> out;
    for (const Vec2d& s : sizes) {
        EXPECT_EQ(s.x, s.y);
        out.push_back(s.x);
    }
    return out;
}

} // namespace

TEST(PipeSizeHelper, TheShippedDocumentsGiveTheStandardSizesInMetres)
{
    PipeSizeHelper metric, imperial;
    ASSERT_TRUE(metric.init(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), kvon::UC_Metric, solvane::PipeShape_Circular));
    ASSERT_TRUE(imperial.init(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), kvon::UC_Imperial, solvane::PipeShape_Circular));
    const std::vector<double> mm = widths(metric), in = widths(imperial);
    const double metres[] = {0.3, 0.375, 0.45, 0.525, 0.6, 0.675, 0.75, 0.9, 1.05, 1.2};
    const double inches[] = {12, 15, 18, 21, 24, 27, 30, 36, 42, 48};
    ASSERT_EQ(mm.size(), 10u);
    ASSERT_EQ(in.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(mm[i], metres[i], 1e-12);
        EXPECT_NEAR(in[i], inches[i] * 0.0254, 1e-12);
    }
    solvane::PipeDesignStandardCircle circle;
    ASSERT_TRUE(metric.getCircularPipeSizeList(circle));
    EXPECT_EQ(circle.sizes().size(), 10u);
}

TEST(PipeSizeHelper, SizesOrderedAndLookedUpWithinBounds)
{
    const SizeDocument metric(kvon::UC_Metric,
                              R"({"Data": {"Circular": [{"PartSizeDiaOrWidth": 300}, {"PartSizeDiaOrWidth": 150},
                                                         {"PartSizeDiaOrWidth": 225}]}})");
    PipeSizeHelper helper;
    ASSERT_TRUE(helper.init(metric.folder(), kvon::UC_Metric, solvane::PipeShape_Circular));
    EXPECT_EQ(widths(helper), (std::vector<double>{0.15, 0.225, 0.3}));
    Vec2d size;
    ASSERT_TRUE(helper.getMinPipeSize(size));
    EXPECT_DOUBLE_EQ(size.x, 0.15);
    ASSERT_TRUE(helper.getMaxPipeSize(size));
    EXPECT_DOUBLE_EQ(size.x, 0.3);

    const auto v = [](double w) { return Vec2d(w, w); };
    struct Case {
        const char* name;
        bool bigger;
        double current, lo, hi;
        bool found;
        double expected;
    };
    for (const Case& c : {Case{"bigger than 0.225", true, 0.225, 0, 1, true, 0.3},
                          Case{"bigger than the largest", true, 0.3, 0, 1, false, 0},
                          Case{"0.224999 is 0.225", true, 0.224999, 0, 1, true, 0.3},
                          Case{"smaller than 0.3", false, 0.3, 0.2, 1, true, 0.225},
                          Case{"smaller, bounded out", false, 0.3, 0.25, 1, false, 0}}) {
        Vec2d next(-1, -1);
        const bool found = c.bigger ? helper.getNextBiggerPipeSize(v(c.current), next, v(c.lo), v(c.hi))
                                    : helper.getNextSmallerPipeSize(v(c.current), next, v(c.lo), v(c.hi));
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_DOUBLE_EQ(next.x, c.found ? c.expected : -1) << c.name << ": untouched when none";
    }
    EXPECT_TRUE(helper.findPipeSize(v(0.225), v(0.225), v(0.225)));
    EXPECT_FALSE(helper.findPipeSize(v(0.225), v(0.3), v(1)));

    const SizeDocument imperial(kvon::UC_Imperial, R"({"Data": {"Circular": [{"PartSizeDiaOrWidth": 12}]}})");
    ASSERT_TRUE(helper.init(imperial.folder(), kvon::UC_Imperial, solvane::PipeShape_Circular));
    EXPECT_EQ(widths(helper), (std::vector<double>{0.3048}));
    EXPECT_FALSE(helper.init(imperial.folder(), kvon::UC_Imperial, solvane::PipeShape_None));
    EXPECT_TRUE(widths(helper).empty());
}

TEST(PipeSizeHelper, MissingDocumentsAndSizesAreRefusedWithTheirLines)
{
    struct Case {
        const char* name;
        QByteArray json;
        bool ok;
        const wchar_t* line;
    };
    const Case cases[] = {
        {"not JSON", "{", false, L"Invalid pipe size document - CommonDrainagePipeSchema.Enumeration.Basesize"},
        {"no Data", R"({"Other": 1})", false, L"Invalid pipe size document"},
        {"no Circular", R"({"Data": {}})", false, L"Invalid pipe size document"},
        // A null is skipped; a missing, 0, negative or huge size is no pipe.
        {"only bad sizes", R"({"Data": {"Circular": [null, {}, {"PartSizeDiaOrWidth": 0},
                                                     {"PartSizeDiaOrWidth": -300}, {"PartSizeDiaOrWidth": "wide"}]}})",
         false, L"has no positive \"PartSizeDiaOrWidth\""},
        {"one good among them", R"({"Data": {"Circular": [null, {}, {"PartSizeDiaOrWidth": 450}]}})", true,
         L"entry 1 has no positive"},
    };
    for (const Case& c : cases) {
        const SizeDocument document(kvon::UC_Metric, c.json);
        oriv::test::LogCapture log;
        PipeSizeHelper helper;
        EXPECT_EQ(helper.init(document.folder(), kvon::UC_Metric, solvane::PipeShape_Circular), c.ok) << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        for (double w : widths(helper))
            EXPECT_GT(w, 0.0) << c.name;
    }
    oriv::test::LogCapture log;
    PipeSizeHelper helper;
    EXPECT_FALSE(helper.init(L"/no/such/folder", kvon::UC_Metric, solvane::PipeShape_Circular));
    EXPECT_TRUE(log.contains(L"CommonDrainagePipeSchema.Enumeration.Basesize can't be found"));
}
