/*
 * Writes a fixed table of rectangles (watersheds, land uses, soils and a project site) into a
 * sample model. The table's coordinates are offsets from a corner derived from the sample's origin
 * and size, so the layout moves with the sample but keeps its own size. Each entry becomes one
 * row, and its optional fields decide which columns are set.
 */
#include "SampleWatersheds.h"

#include "SampleModelParts.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>


#include <memory>

namespace kvon {

namespace {

// Runs counter-clockwise when x0 < x1 and y0 < y1. The buffer is made for five points: the four
// corners and the return to the start.
GeometryBuffer sampleRectangle(double x0, double y0, double x1, double y1)
{
    GeometryBuffer g(5, GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(x0, y0);
    g.LineTo(x1, y0);
    g.LineTo(x1, y1);
    g.LineTo(x0, y1);
    g.Close();
    return g;
}

// One row to insert. `name` and `codeColumn` may be null, and a negative `methodType` leaves the
// hydrology columns unset. `parameters` is read only when `methodType` is 0 or more and must not
// be null then.
struct SampleArea {
    const wchar_t* cls;
    double x0, y0, x1, y1; // from the corner of the watersheds' block
    const wchar_t* name;
    const std::wstring* codeColumn;
    int code;
    int methodType;
    const char* parameters;
};

} // namespace

BBox2d SampleWatershedsBlock(const SampleModelOptions& options)
{
    // A third of the way into the square, away from its edges.
    const Vec2d corner(options.originX + options.size / 3.0, options.originY + options.size / 3.0);
    // The extents are the largest x1 and y1 in the table of AddSampleWatersheds and must grow with
    // it. With origin 0 and size 3000 the box runs from (1000, 1000) to (1701.17, 1600).
    return BBox2d(corner, Vec2d(corner.x + 701.17, corner.y + 600.0));
}

bool AddSampleWatersheds(const QString& folder, const QString& name, const SampleModelOptions& options,
                         QString* error)
{
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db)
        return false;
    const Vec2d corner = SampleWatershedsBlock(options).min;
    const double x = corner.x, y = corner.y;
    const std::wstring& landUse = WatershedColumns::_LandUseCode();
    // Soil groups are stored as character codes: 66 is 'B' and 67 is 'C'.
    const std::wstring& soil = WatershedColumns::_SoilCode();
    // W1: land use 42 west, 63 east; soil B north, C south (CN 75, 83, 55, 70).
    // W2, 100 m north of it: soil C, land use 31 over its western third.
    const SampleArea areas[] = {
        {L"Watershed", 0, 0, 400, 300, L"North Creek", nullptr, 0, 2, R"({"RainfallDepth":101.6})"},
        {L"LandUse", 0, 0, 200, 300, nullptr, &landUse, 42, -1, nullptr},
        {L"LandUse", 200, 0, 400, 300, nullptr, &landUse, 63, -1, nullptr},
        {L"Soil", 0, 150, 400, 300, nullptr, &soil, 66, -1, nullptr},
        {L"Soil", 0, 0, 400, 150, nullptr, &soil, 67, -1, nullptr},
        {L"Watershed", 0, 400, 300, 600, L"South Creek", nullptr, 0, 1,
         R"({"RunoffCoefficient":0.3,"TimeOfConcentration":20.0,"ReturnPeriod":10.0})"},
        {L"LandUse", 0, 400, 100, 600, nullptr, &landUse, 31, -1, nullptr},
        {L"Soil", 0, 400, 300, 600, nullptr, &soil, 67, -1, nullptr},
        // 10.0 acres.
        {L"ProjectSite", 500, 0, 701.17, 201.17, L"Project Site", nullptr, 0, -1, nullptr},
    };
    for (const SampleArea& area : areas) {
        CityObject row(db.get(), db->GetClassID(area.cls));
        if (!row.isValid()) {
            if (error)
                *error = QStringLiteral("The sample has no class %1").arg(QString::fromWCharArray(area.cls));
            return false;
        }
        // With the corner at (1000, 1000), South Creek's offsets 0, 400 to 300, 600 become (1000,
        // 1400) to (1300, 1600).
        row.setGeometryBuffer(sampleRectangle(x + area.x0, y + area.y0, x + area.x1, y + area.y1));
        if (area.name)
            row.set(CityObject::_Name(), std::wstring(area.name));
        if (area.codeColumn)
            row.set(*area.codeColumn, area.code);
        if (area.methodType >= 0) {
            row.set(WatershedColumns::_HydrologyMethodType(), area.methodType);
            row.set(WatershedColumns::_HydrologyParameters(), QString::fromLatin1(area.parameters).toStdWString());
        }
        if (row.insert() < 0) {
            if (error)
                *error = QStringLiteral("Cannot add the sample watersheds");
            return false;
        }
    }
    return db->FlushUndoStack();
}

} // namespace kvon
