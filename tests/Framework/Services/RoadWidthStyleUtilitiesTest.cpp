// Widths and heights of road and railway styles, read back from a real
// styles library in a temporary folder.

#include <Framework/Services/RoadWidthStyleUtilities.h>

#include <Styles/MaterialStyle.h>
#include <Styles/RailwayStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace roadwidthtest {

using namespace kvon;
namespace Widths = RoadWidthStyleUtilities;

std::vector<StreetStyle::Track> roadWidthTestTracks(std::initializer_list<double> widths)
{
    std::vector<StreetStyle::Track> tracks;
    for (const double w : widths) {
        StreetStyle::Track t;
        t.classification = L"Roadway";
        t.width = w;
        tracks.push_back(t);
    }
    return tracks;
}

StreetStyle roadWidthTestStreet(std::initializer_list<double> left, std::initializer_list<double> median,
                                std::initializer_list<double> right, bool symmetric)
{
    StreetStyle s;
    s.materialGroup = L"MaterialGroup/Roads";
    s.isSymmetric = symmetric;
    s.buckets[0].tracks = roadWidthTestTracks(left);
    s.buckets[1].tracks = roadWidthTestTracks(median);
    s.buckets[2].tracks = roadWidthTestTracks(right);
    return s;
}

TEST(RoadWidthStyleUtilities, WidthAndHeightOfStoredStyles)
{
    QTemporaryDir dir;
    StyleManager styles(dir.path().toStdWString());
    ASSERT_TRUE(styles.isValid());

    StreetStyle tunnel = roadWidthTestStreet({3.5}, {}, {}, true);
    tunnel.type = TransportationStyle::Tunnel;
    tunnel.tunnel.height = 6.0;
    StreetStyle bridge = roadWidthTestStreet({3.0}, {}, {}, true);
    bridge.type = TransportationStyle::Bridge;
    RailwayStyle railway; // one track: ballast 3, each side run 1 + cess 0.25 + railbed run 1
    railway.materialGroup = L"MaterialGroup/Rails";
    RailwayStyle doubleTunnel = railway;
    doubleTunnel.trackCount = 2;
    doubleTunnel.trackSpacing = 1.5;
    doubleTunnel.type = TransportationStyle::Tunnel;
    doubleTunnel.tunnel.height = 7.5;
    RailwayStyle noTracks = railway;
    noTracks.trackCount = 0;
    MaterialStyle grey;
    grey.uri = L"grey";

    struct Case {
        const wchar_t* id;
        const Style* style; // null: not stored
        double width, height;
        bool known;
    };
    const StreetStyle asymmetric = roadWidthTestStreet({3.5, 2.0}, {1.0}, {3.25}, false);
    // A symmetric street mirrors its left side, or its right when only that
    // is given, as the default and the shipped streets keep it.
    const StreetStyle symmetric = roadWidthTestStreet({3.0, 1.5}, {0.5}, {9.0}, true);
    const StreetStyle rightGiven = roadWidthTestStreet({}, {0.5}, {3.0, 1.5}, true);
    const StreetStyle negative = roadWidthTestStreet({-2.0, 4.0}, {}, {}, true);
    const Case cases[] = {
        {L"Street/Test/Asymmetric", &asymmetric, 3.5 + 2.0 + 1.0 + 3.25, 0.0, true},
        {L"Street/Test/Symmetric", &symmetric, 2 * (3.0 + 1.5) + 0.5, 0.0, true},
        {L"Street/Test/Symmetric right", &rightGiven, 2 * (3.0 + 1.5) + 0.5, 0.0, true},
        {L"Street/Test/Tunnel", &tunnel, 7.0, 6.0, true},
        {L"Street/Test/Bridge", &bridge, 6.0, 0.0, true},
        {L"Street/Test/Negative track", &negative, 8.0, 0.0, true},
        {L"Railway/Test/Single", &railway, 3.0 + 2 * 2.25, 0.0, true},
        {L"Railway/Test/Double tunnel", &doubleTunnel, 2 * 3.0 + 1.5 + 2 * 2.25, 7.5, true},
        {L"Railway/Test/No tracks", &noTracks, 0.0, 0.0, true},
        {L"Material/Test/Grey", &grey, 0.0, 0.0, false},
        {L"Street/Test/Nowhere", nullptr, 0.0, 0.0, false},
        {L"", nullptr, 0.0, 0.0, false},
    };
    for (const Case& c : cases)
        if (c.style) {
            ASSERT_TRUE(styles.addStyle(c.id, *c.style)) << QString::fromWCharArray(c.id).toStdString();
        }
    // A fresh manager reads them from the files.
    StyleManager reread(dir.path().toStdWString());
    const auto lookup = Widths::StyleDimensionsLookup(&reread);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.id).toStdString());
        EXPECT_DOUBLE_EQ(Widths::getWidthForTransportationStyle(&reread, c.id), c.width);
        EXPECT_DOUBLE_EQ(Widths::getHeightForTransportationStyle(&reread, c.id), c.height);
        double width = -1, height = -1;
        EXPECT_EQ(lookup(c.id, width, height), c.known);
        EXPECT_DOUBLE_EQ(width, c.width);
        EXPECT_DOUBLE_EQ(height, c.height);
    }

    // Without styles nothing is known.
    double width = -1, height = -1;
    EXPECT_FALSE(Widths::StyleDimensionsLookup(nullptr)(L"Street/Test/Tunnel", width, height));
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_EQ(Widths::getWidthForTransportationStyle(nullptr, L"Street/Test/Tunnel"), 0.0);
}

// Values a file can carry but a width cannot be: they count nothing rather
// than spoil the sums they go into.
TEST(RoadWidthStyleUtilities, WidthsThatAreNoLengthsCountZero)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    StreetStyle street = roadWidthTestStreet({nan, 3.0}, {inf}, {}, true);
    EXPECT_DOUBLE_EQ(Widths::getWidthForTransportationStyle(&street), 6.0);
    street.type = TransportationStyle::Tunnel;
    street.tunnel.height = nan;
    EXPECT_EQ(Widths::getHeightForTransportationStyle(&street), 0.0);
    street.tunnel.height = -4.0;
    EXPECT_EQ(Widths::getHeightForTransportationStyle(&street), 0.0);

    RailwayStyle railway;
    railway.ballastWidth = nan;
    railway.railbedCess = -1.0;
    EXPECT_DOUBLE_EQ(Widths::getWidthForTransportationStyle(&railway), 2 * (1.0 + 1.0));
    EXPECT_EQ(Widths::getWidthForTransportationStyle(nullptr), 0.0);
    EXPECT_EQ(Widths::getHeightForTransportationStyle(nullptr), 0.0);
}

} // namespace roadwidthtest
