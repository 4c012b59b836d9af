// Every shipped family generates at its sizes, and its box follows its
// values; the inlets give their inset and half width, the curb and gutter
// its section.

#include <ParametricGenerator/GeneratorBackend.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using kvon::Dom;
using kvon::ParametricGenerator::GeneratorBackend;

namespace {

// Sends requests to a backend that reads the shipped library and writes below a temporary folder,
// which is removed along with its output after each test.
class ShippedFamiliesTest : public ::testing::Test {
protected:
    // Builds one request and returns the backend's reply. Params is text such as "Length=5", and
    // an empty text leaves the size's own values in force. The target is the same part.sff each
    // time, so a test that makes several runs has to judge them by their replies, not by files
    // left from earlier ones.
    Dom run(const char* action, const char* domain, const char* family, const char* size, const char* params)
    {
        Dom r = Dom::Object();
        r["Action"] = action;
        // A reference into the request, so the members set below land in the request itself.
        Dom& body = r["Body"];
        body["Units"] = "m";
        body["Target"] = m_dir.filePath(QStringLiteral("part.sff")).toStdString();
        body["Params"] = params;
        body["Name"] = family;
        body["sizeId"] = size;
        body["ContentDomain"] = domain;
        return m_backend.handle(r);
    }

    // Has to stay above the backend: members are initialized in the order they are declared, and
    // the backend's initializer asks this one for its path.
    QTemporaryDir m_dir;
    GeneratorBackend m_backend{QStringList{QStringLiteral(ORIV_SHIPPED_LIBRARY)}, {{m_dir.path()}, {}, {}}};
};

TEST_F(ShippedFamiliesTest, EveryShippedSizeGenerates)
{
    const QString parts = QStringLiteral(ORIV_SHIPPED_LIBRARY "/Parts");
    int sizes = 0;
    // The walk takes domains, then families, then the sizes listed in each family's item, so a
    // newly shipped family or size is tested without a change here.
    for (const QString& domain : QDir(parts).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& family : QDir(parts + '/' + domain).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The item has the same name as its folder, and a folder without such a file counts as
            // not generated.
            QFile item(parts + '/' + domain + '/' + family + '/' + family + ".PraxItem");
            if (!item.exists()) {
                // The culvert and end-treatment catalogues' families (several items in
                // one folder) are drawn from their sizes, not generated.
                EXPECT_TRUE(family == QStringLiteral("Culvert") || family == QStringLiteral("EndTreatment"))
                    << domain.toStdString() << " " << family.toStdString();
                continue;
            }
            ASSERT_TRUE(item.open(QIODevice::ReadOnly)) << family.toStdString();
            const Dom value = Dom::FromJson(item.readAll().toStdString());
            for (const Dom& record : value["EmbeddedData"]["PartRecords"].array()) {
                const std::string size = record["PartSizeId"].asString();
                SCOPED_TRACE(family.toStdString() + " " + size);
                // The converted texts are temporaries that live until the end of this statement,
                // so the pointers passed stay valid for the whole run.
                const Dom reply = run("SFF", domain.toUtf8().constData(), family.toUtf8().constData(), size.c_str(), "");
                // An expectation and not an assertion, so one size that fails doesn't hide the
                // ones after it.
                EXPECT_TRUE(reply["Result"].asBool()) << reply.ToJson();
                ++sizes;
            }
        }
    }
    // Without this floor a wrong library path would find no folders, run nothing and pass.
    EXPECT_GE(sizes, 15);
}

TEST_F(ShippedFamiliesTest, TheBoxFollowsTheSizeAndAnOverride)
{
    // Each row checks one face of the bounding box, in metres as run() asks. Pairs of rows with
    // and without params show that an override replaces the size's value: CB-150 is 0.15 high by
    // itself, and Length=5 moves its far end to x = 5. Where a part is centred, half the value is
    // expected, as with BaseWidth=1 and a lower y of -0.5.
    struct Case {
        const char* domain;
        const char* family;
        const char* size;
        const char* params;
        const char* corner; // "Min" or "Max"
        // 0, 1 and 2 stand for x, y and z, as indices into the corner's array.
        int axis;
        double value;
    } cases[] = {
        {"DecorationStructure", "Curb", "CB-150", "", "Max", 2, 0.15},
        {"DecorationStructure", "Curb", "CB-150", "Length=5", "Max", 0, 5.0},
        {"DecorationStructure", "Barrier", "BR-810", "", "Max", 2, 0.81},
        {"DecorationStructure", "Barrier", "BR-810", "BaseWidth=1", "Min", 1, -0.5},
        {"DecorationStructure", "CurbAndGutter", "CG-200", "", "Max", 2, 0.212},
        {"BridgeStructure", "Abutment", "AB-6", "", "Max", 2, 6.0},
        {"BridgeStructure", "Abutment", "AB-6", "Width=20", "Max", 1, 10.0},
        {"BridgeStructure", "Footing", "FT-4", "", "Min", 2, -1.0},
        {"BridgeStructure", "SlabDeck", "SD-250", "", "Max", 0, 10.0},
        {"BridgeStructure", "SlabDeck", "SD-250", "Length=25", "Max", 0, 25.0},
        {"BridgeStructure", "IGirder", "IG-1600", "", "Max", 0, 30.0},
        {"BridgeStructure", "IGirder", "IG-2000", "Length=31", "Max", 0, 31.0},
        {"BridgeStructure", "IGirder", "IG-2000", "", "Max", 2, 2.0},
        {"BridgeStructure", "BoxGirder", "BG-2400", "", "Max", 1, 1.5},
        {"BridgeStructure", "ColumnPier", "CP-1200", "", "Max", 2, 9.2},
        {"BridgeStructure", "ColumnPier", "CP-1200", "Height=10", "Max", 2, 11.2},
        {"DrainageStructure", "RoundManhole", "MH-1200", "", "Max", 0, 0.725},
        {"DrainageStructure", "RoundManhole", "MH-1500", "Depth=4", "Min", 2, -4.0},
        {"DrainageStructure", "BoxManhole", "BM-1200", "", "Max", 0, 0.75},
        {"DrainageStructure", "GrateInlet", "GI-900", "", "Min", 2, -1.5},
        {"DrainageStructure", "CurbOpeningInlet", "CO-1500", "Length=3", "Max", 0, 1.5},
        {"DrainageStructure", "CircularCulvertHeadwall", "CC-600", "", "Max", 2, 1.2}, // millimetre sizes
        {"DrainageStructure", "CircularCulvertHeadwall", "CC-900", "", "Min", 0, -1.8},
        {"DrainageStructure", "BoxCulvertHeadwall", "BC-1800x1200", "", "Max", 1, 1.5},
        {"DrainageStructure", "BoxCulvertHeadwall", "BC-1800x1200", "HHeight=2.5", "Max", 2, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.size + " " + c.params);
        const Dom reply = run("SFF", c.domain, c.family, c.size, c.params);
        // Asserted, because a refused request has no box worth comparing. This ends the test at
        // the first such row.
        ASSERT_TRUE(reply["Result"].asBool()) << reply.ToJson();
        EXPECT_NEAR(reply["Body"]["BoundingBox"][c.corner][c.axis].asDouble(), c.value, 1e-6);
    }
}

TEST_F(ShippedFamiliesTest, InletsGiveTheirInsetAndHalfWidth)
{
    const struct {
        const char* family;
        const char* size;
        double inset, halfWidth;
    } cases[] = {{"GrateInlet", "GI-600", 0.3, 0.3}, {"GrateInlet", "GI-900", 0.45, 0.45},
                 {"CurbOpeningInlet", "CO-1500", 0.45, 0.45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Dom reply = run("SFF", "DrainageStructure", c.family, c.size, "");
        const Dom& p = reply["Body"]["RefPoints"]["SurfaceStructure"];
        ASSERT_EQ(p.size(), 5u);
        // The inset is the middle between P1 and P2 across y, the half width half the distance
        // from P1 to P4. For GI-600 the two y values of P1 and P2 therefore add up to 0.6, and P1
        // and P4 lie 0.6 apart.
        EXPECT_NEAR((p["P1"][1].asDouble() + p["P2"][1].asDouble()) / 2, c.inset, 1e-9);
        EXPECT_NEAR(std::fabs(p["P4"][1].asDouble() - p["P1"][1].asDouble()) / 2, c.halfWidth, 1e-9);
    }
}

// Points are compared index by index, so the generated section has to start at the same corner and
// run the same way round as the stored one, not just have the same outline.
TEST_F(ShippedFamiliesTest, TheCurbAndGutterSectionMatchesItsPrecomputedOne)
{
    QFile shipped(QStringLiteral(ORIV_SHIPPED_LIBRARY "/Parts/DecorationStructure/CurbAndGutter/CG-150.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const Dom expected = Dom::FromJson(shipped.readAll().toStdString())["Sections"][0]["Points"];
    const Dom reply = run("A2D", "DecorationStructure", "CurbAndGutter", "CG-150", "");
    ASSERT_TRUE(reply["Result"].asBool()) << reply.ToJson();
    const Dom& points = reply["Body"]["Sections"][0]["Points"];
    // The loop below indexes both lists by the length of one, so the lengths have to agree before
    // it runs.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(points[i][k].asDouble(), expected[i][k].asDouble(), 1e-9) << i;
    // An override moves the curb's top.
    const Dom higher = run("A2D", "DecorationStructure", "CurbAndGutter", "CG-150", "CurbHeight=0.25");
    // Index 2 is a point on the curb's top, which lies 0.012 above the given height: 0.25 + 0.012
    // = 0.262.
    EXPECT_NEAR(higher["Body"]["Sections"][0]["Points"][2][1].asDouble(), 0.262, 1e-9);
}

} // namespace
