// Damaged Shapefiles at the water library's reader: the check that an import
// makes first, and the points read for an outlet, must refuse or read
// without a crash, and what the check lets through has only finite
// coordinates within a model's reach.

#include <WaterAndUtility/WaterCore/Utils/DataExchangeFiles.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>

#include "ShapefileBytes.h"

#include <Oriv_Platform/Math/ModelReach.h>

#include <common/FuzzLoop.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace water_test;
using kvon::Vec2d;

// An input is the main file, the marker, then the index; without the marker
// the index is the seed set's own.
const QByteArray kShapeFuzzMarker("\n--shx--\n");

// Main file and index go into one byte string so that a mutation can damage either of them or the
// marker between them. The table is left out, as the loop gives every input the same one.
QByteArray shapeFuzzInput(const ShapefileBytes& f)
{
    return f.shp + kShapeFuzzMarker + f.shx;
}

} // namespace

// Each input overwrites the same three files, then goes through the import check and the point
// reader. Only what the check accepts is read again in full and held against the coordinate and
// vertex limits.
TEST(WaterShapefileFuzz, Mutations)
{
    const double x = 500100.0, y = 5500100.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ShapeRecord line{Shape_Line, {{Vec2d(x, y), Vec2d(x + 20, y + 5), Vec2d(x + 40, y)}}};
    const ShapefileBytes points =
        shapefileBytes(Shape_Point, {shapePoint(x, y), shapePoint(x + 1, y), shapePoint(x, y + 1)});
    ShapefileBytes cut = shapefileBytes(Shape_Line, {line, line, line});
    // Twelve bytes take the last vertex's y and half of its x. The header, the record and the
    // index were written before the cut and still claim the full length.
    cut.shp.chop(12);
    ShapefileBytes lying = shapefileBytes(Shape_Polygon, {shapeSquareWithHoles(x, y, 3), shapeSquareWithHoles(x, y, 1),
                                                          shapeSquareWithHoles(x, y, 0)});
    // The index has a 100-byte header and 8 bytes per record, so byte 108 is the second record's
    // offset. Offsets count 16-bit words: 0x7ffffff0 points almost 4 GiB into a tiny file, and
    // doubling it overflows a signed 32-bit integer.
    shapeBigEndianAt(lying.shx, 100 + 8, 0x7ffffff0);
    const std::vector<QByteArray> seeds{
        shapeFuzzInput(points),
        shapeFuzzInput(shapefileBytes(Shape_Point, {shapePoint(x, y), shapePoint(1e308, -1e308), shapePoint(nan, nan)})),
        shapeFuzzInput(shapefileBytes(Shape_Point, {shapePoint(x, y), {Shape_Null, {}}, shapePoint(x, y)})),
        shapeFuzzInput(cut),
        shapeFuzzInput(lying),
        shapeFuzzInput(shapefileBytes(Shape_Polygon, {shapeSquareWithHoles(x, y, 40)})),
        shapeFuzzInput(shapefileBytes(Shape_Line, {line, {Shape_Line, {{Vec2d(1e308, y), Vec2d(x, y)}}}, line})),
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fuzz.shp"));
    // Three rows, as every seed has.
    const QByteArray table = points.dbf;

    oriv::test::FuzzOptions options;
    // The largest seed, the square with 40 holes, has 205 vertices and comes to 3713 bytes, well
    // below this size.
    options.maxSize = 8192;
    // The explicit lengths keep the zero bytes. Built from the pointer alone, an entry would end
    // at its first zero, and those that start with one would be empty.
    options.dictionary = {kShapeFuzzMarker, QByteArray("\x00\x00\x27\x0a", 4), QByteArray("\xe8\x03\x00\x00", 4),
                          QByteArray("\x01\x00\x00\x00", 4), QByteArray("\x03\x00\x00\x00", 4),
                          QByteArray("\x05\x00\x00\x00", 4), QByteArray("\x00\x00\x00\x00", 4),
                          QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8),
                          QByteArray("\x00\x00\x00\x00\x00\x00\xf0\x7f", 8)};
    oriv::test::FuzzFirstFailure failure;
    const kvon::exchange::ShapeImportLimits limits{50, 2000, 100};
    oriv::test::fuzzLoop("WaterShapefile", seeds, [&](const QByteArray& input) {
        const int marker = input.indexOf(kShapeFuzzMarker);
        ShapefileBytes f{marker < 0 ? input : input.left(marker),
                         marker < 0 ? points.shx : input.mid(marker + kShapeFuzzMarker.size()), table};
        // A failed write would leave the previous input's files in place and the checks would
        // judge the wrong bytes, so the run stops here.
        if (!writeShapefileBytes(path, f))
            abort();
        const std::wstring refused = kvon::exchange::CheckShapesForImport(path.toStdWString(), limits);
        std::vector<kvon::Vec3d> read;
        // This runs before the refusal is looked at, so the point reader also meets the files that
        // the check turns down. Its points are not compared with anything; it only has to return.
        kvon::DataExchangeUtils::GetPointsFromShapefile(read, path.toStdWString());
        if (!refused.empty())
            return;
        // Let through: every vertex is one an import may take.
        size_t vertices = 0;
        kvon::exchange::ReadShapes(path.toStdWString(), [&](const fdo::Row&, const kvon::GeometryBuffer& geometry) {
            for (size_t i = 0; i < geometry.point_count(); ++i) {
                const kvon::Vec3d p = geometry.GetPoint(i);
                // The comparison is negated so that NaN fails too: every comparison with NaN is
                // false, and a plain "greater than reach" would let it pass.
                if (!(std::abs(p.x) <= kvon::kModelCoordinateReach && std::abs(p.y) <= kvon::kModelCoordinateReach))
                    failure.record(input, "a coordinate beyond reach was let through");
            }
            vertices += geometry.point_count();
            return true;
        });
        // An accepted file must yield at least one vertex, so one whose records are all null or
        // unreadable has to be refused by the check.
        if (vertices == 0 || vertices > size_t(limits.vertices))
            failure.record(input, "the check let through " + std::to_string(vertices) + " vertices");
    }, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}
