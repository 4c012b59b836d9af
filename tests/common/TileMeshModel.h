#pragma once

// A small model for the tile mesh generator's tests, and a walk over every
// tile it generates, for suites that link Oriv_Generator.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oriv::test {

struct TileMeshModel {
    static constexpr double X0 = 500000.0, Y0 = 5500000.0; // EPSG:32633

    QTemporaryDir dir;
    QString error;
    std::unique_ptr<kvon::Database> db;

    TileMeshModel()
    {
        db = kvon::Database::Create((dir.path() + QStringLiteral("/Mesh.sqlite")).toStdWString(), L"EPSG:32633",
                                    &error);
    }

    kvon::ClassID addClass(const std::wstring& name, kvon::ClassType type, std::vector<fdo::ColumnDef> columns = {})
    {
        return db->AddClass(name, type, columns, &error);
    }

    // A square of `side` metres from (x, y), offsets from the model's origin.
    static kvon::GeometryBuffer square(double x, double y, double side, double z = 0.0, bool is3D = false)
    {
        kvon::GeometryBuffer g(5, is3D ? kvon::GeometryBuffer::Dim_XYZ : kvon::GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        g.MoveTo(X0 + x, Y0 + y, z);
        g.LineTo(X0 + x + side, Y0 + y, z);
        g.LineTo(X0 + x + side, Y0 + y + side, z);
        g.LineTo(X0 + x, Y0 + y + side, z);
        g.Close();
        return g;
    }

    int64_t add(kvon::ClassID cls, const kvon::GeometryBuffer& g,
                const std::function<void(kvon::CityObject&)>& more = {})
    {
        kvon::CityObject row(db.get(), cls);
        row.setGeometryBuffer(g);
        if (more)
            more(row);
        return row.insert();
    }

    // A "Grid" class of elevation nodes every `step` m over `cells` of them
    // each way from the origin (by default 100 m x 100 m); `ground` gives a
    // node's height from its x and y offsets.
    template <class Ground>
    kvon::ClassID addElevationGrid(const Ground& ground, int cells = 10, double step = 10.0)
    {
        const kvon::ClassID grid = addClass(L"Grid", 102, {{L"Elevation", fdo::DataType_Double}});
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j) {
                kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
                g.MoveTo(X0 + step * i, Y0 + step * j, 0.0);
                add(grid, g, [&](kvon::CityObject& row) {
                    row.set(L"Elevation", fdo::Value(ground(step * i, step * j)));
                });
            }
        return grid;
    }

    // Every tile of every tile set of the model, generated.
    static void forEachMesh(kvon::Database* db, const kvon::TileMeshGenerator& generator,
                            const std::function<void(const kvon::TileSetInfo&, const kvon::TileCoords&,
                                                     const kvon::SceneMesh&)>& visit)
    {
        for (const kvon::Layer& layer : kvon::Layer::GetLayers(db)) {
            const kvon::TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(),
                                        nullptr);
            for (const kvon::TileCoords& tile : generator.tiles(set))
                for (const auto& mesh : generator.generateTile(set, tile))
                    visit(set, tile, *mesh);
        }
    }
};

} // namespace oriv::test
