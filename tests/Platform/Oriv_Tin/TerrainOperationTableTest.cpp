// Terrain operations as a model stores them (geometry blob and JSON body),
// rebuilt and applied in their order, each only within its area.

#include <Oriv_Json/Dom.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kvon;

namespace {

GeometryBuffer opTableSquare(double x, double y, double side, double z)
{
    GeometryBuffer g(5, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(x, y, z);
    g.LineTo(x + side, y, z);
    g.LineTo(x + side, y + side, z);
    g.LineTo(x, y + side, z);
    g.Close();
    return g;
}

StoredTerrainOperation opTableRow(int64_t id, const TerrainOperation& op)
{
    StoredTerrainOperation row;
    row.id = id;
    row.kind = op.kind();
    row.box = op.extent();
    const std::vector<uint8_t> blob = op.geometry().SaveToDaz();
    row.geometry = QByteArray(reinterpret_cast<const char*>(blob.data()), int(blob.size()));
    Dom body = Dom::Object();
    op.toDom(body);
    row.body = body.ToJson();
    return row;
}

double opTableHeight(const TerrainOperationList& list, double x, double y, double before = 5.0)
{
    bool has = true;
    double z = before;
    list.apply(x, y, has, z);
    return has ? z : NAN;
}

} // namespace

TEST(TerrainOperationList, AppliesInOrderWithinTheirAreasAndSkipsWhatCannotBeRead)
{
    const auto blend = std::make_shared<Transition>(10.0, L"");
    // A pad at 10 m with a pad at 20 m over its east half, a hole in that,
    // a row that is no operation, and a footprint whose height overflows
    // near its corners.
    StoredTerrainOperation garbled = opTableRow(4, CutOut(opTableSquare(0, 0, 100, 0)));
    garbled.body = "{not json";
    const std::vector<StoredTerrainOperation> rows = {
        opTableRow(1, Grading(opTableSquare(0, 0, 40, 10), blend)),
        opTableRow(2, Grading(opTableSquare(20, 0, 20, 20), nullptr)),
        opTableRow(3, CutOut(opTableSquare(30, 10, 5, 0))),
        garbled,
        opTableRow(5, Grading(opTableSquare(60, 60, 10, 1.7e308), nullptr)),
    };
    const TerrainOperationList list(rows);
    struct Case {
        double x, y, z; // NAN: no terrain
    };
    for (const Case& c : {Case{10, 10, 10.0},     // the first pad
                          Case{25, 5, 20.0},      // the later pad over it
                          Case{32, 12, NAN},      // the hole in that
                          Case{45, 20, 7.5},      // halfway back to the ground from the first pad's edge
                          Case{80, 80, 5.0},      // outside every area
                          Case{60.5, 60.5, 5.0}}) { // no finite height: the ground is left as it was
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        const double z = opTableHeight(list, c.x, c.y);
        if (std::isnan(c.z))
            EXPECT_TRUE(std::isnan(z)) << z;
        else
            EXPECT_NEAR(z, c.z, 1e-9);
    }
    // Narrowed to an area, only the operations reaching it are kept.
    const TerrainOperationList east = list.meeting(BBox2d(Vec2d(55, 55), Vec2d(90, 90)));
    EXPECT_NEAR(opTableHeight(east, 10, 10), 5.0, 1e-9);
    EXPECT_FALSE(east.empty()) << "the overflowing footprint";
    EXPECT_TRUE(list.meeting(BBox2d(Vec2d(200, 200), Vec2d(300, 300))).empty());

    EXPECT_TRUE(rows[0].sameAs(opTableRow(1, Grading(opTableSquare(0, 0, 40, 10), blend))));
    EXPECT_FALSE(rows[0].sameAs(opTableRow(1, Grading(opTableSquare(0, 0, 40, 11), blend))));
}

// A stored row: its kind (first byte), the length of its geometry blob (two
// bytes), the blob and its JSON body. Whatever reads shapes the terrain with
// finite heights, and writes back to a row that shapes it alike.
TEST(StoredTerrainOperationFuzz, Rows)
{
    const auto encode = [](const StoredTerrainOperation& row) {
        QByteArray input(1, char(row.kind));
        const int n = row.geometry.size();
        input.append(char(n >> 8)).append(char(n & 0xff)).append(row.geometry);
        return input + QByteArray::fromStdString(row.body);
    };
    GeometryBuffer two = opTableSquare(0, 0, 30, 4);
    two.MoveTo(10, 10, 6);
    two.LineTo(10, 20, 6);
    two.LineTo(20, 20, 6);
    two.Close();
    const std::vector<QByteArray> seeds = {
        encode(opTableRow(1, Grading(opTableSquare(0, 0, 30, 10),
                                      std::make_shared<FixedSlopeGrading>(8.0, 0.5, 0.25,
                                                                          GradingComponent::SlopeDirection1, L"", L"")))),
        encode(opTableRow(1, Grading(two, std::make_shared<Transition>(5.0, L"")))),
        encode(opTableRow(2, CutOut(opTableSquare(5, 5, 10, 0)))),
    };
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"component\"", "\"type\"", "\"gradingLimit\"", "\"cutSlope\"", "\"fillSlope\"",
                          "1e308", "-1", "null", "{", "}", QByteArray(8, '\xff'), QByteArray(8, '\0')};
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("stored-terrain-operation", seeds, [&](const QByteArray& input) {
        if (input.size() < 3)
            return;
        const int n = (static_cast<unsigned char>(input[1]) << 8) | static_cast<unsigned char>(input[2]);
        StoredTerrainOperation row;
        row.id = 1;
        row.kind = static_cast<unsigned char>(input[0]);
        row.geometry = input.mid(3, n);
        row.body = input.mid(3 + n).toStdString();
        const auto op = row.operation();
        if (!op)
            return;
        row.box = op->extent();
        if (row.box.isEmpty())
            return;
        const StoredTerrainOperation again = opTableRow(1, *op);
        const TerrainOperationList list({row}), listAgain({again});
        if (listAgain.empty() && !list.empty()) {
            failure.record(input, "written row does not read back");
            return;
        }
        const Vec2d lo = row.box.min, hi = row.box.max;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                const double x = lo.x + (hi.x - lo.x) * i / 6, y = lo.y + (hi.y - lo.y) * j / 6;
                bool has = true, hasAgain = true;
                double z = 3.0, zAgain = 3.0;
                list.apply(x, y, has, z);
                listAgain.apply(x, y, hasAgain, zAgain);
                if (has && !std::isfinite(z))
                    failure.record(input, "height not finite");
                if (has != hasAgain || (has && z != zAgain && !(std::isnan(z) && std::isnan(zAgain))))
                    failure.record(input, "read back shapes differently");
            }
    }, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}
