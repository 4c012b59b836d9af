/*
 * Writes sample models: a small hand-made one, and a generated one whose feature count, extent,
 * seed and coordinate system come from SampleModelOptions. Both overloads run the same course:
 * make the folder, create the database file, add the classes, insert the features, then flush the
 * undo stack, stopping with false at a step that fails. The generated model writes its features in
 * one transaction on the writer connection under the store lock, and takes its ground heights from
 * SampleModelElevation, so its layers fit the same ground.
 */
#include <Oriv_Data/SampleModel.h>

#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Data/TerrainBase.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace kvon {

namespace {

struct SampleFeature {
    const wchar_t* name;
    double x, y, w, h; // extent: corner and size
    int dataSource;    // index into the data sources; -1 sketched
    const wchar_t* uri;
};

BBox2d sampleBox(const SampleFeature& f)
{
    return BBox2d(Vec2d(f.x, f.y), Vec2d(f.x + f.w, f.y + f.h));
}

} // namespace

bool CreateSampleModel(const QString& folder, const QString& name, QString* error)
{
    // Returns false so that a failing step can report and leave in one statement; `error` may be
    // null.
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Cannot create %1").arg(folder));
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite"));
    std::unique_ptr<Database> db = Database::Create(path.toStdWString(), L"EPSG:32633", error);
    if (!db)
        return false;

    const fdo::ColumnDef nameCol(L"Name", fdo::DataType_String);
    const fdo::ColumnDef dsCol(CityObject::_DataSourceID(), fdo::DataType_String);
    const fdo::ColumnDef uriCol(CityObject::_Uri(), fdo::DataType_String);
    const fdo::ColumnDef parentCol(CityObject::_ParentGuid(), fdo::DataType_String);
    const fdo::ColumnDef tipCol(CityObject::_ToolTip(), fdo::DataType_String);

    QString why;
    const ClassID dataSources = db->AddClass(L"DataSource", ClassType_TerrainTexture, {nameCol, uriCol}, &why);
    const ClassID buildings = db->AddClass(L"Building", ClassType_Building,
                                           {nameCol, dsCol, parentCol, tipCol,
                                            {L"Height", fdo::DataType_Double},
                                            {L"Storeys", fdo::DataType_Int16}},
                                           &why);
    const ClassID roads = db->AddClass(L"Road", ClassType_Road,
                                       {nameCol, dsCol, {L"Lanes", fdo::DataType_Int32},
                                        {L"DesignSpeed", fdo::DataType_Double},
                                        {L"DesignStandards", fdo::DataType_String},
                                        {CityFeature::_ManualStyle(), fdo::DataType_String},
                                        {CityObject::_ParentTable(), fdo::DataType_String}, parentCol},
                                       &why);
    const ClassID clouds = db->AddClass(L"PointCloud", ClassType_PlatformPointCloud, {nameCol, dsCol, uriCol}, &why);
    const ClassID overlays = db->AddClass(L"TerrainOverlay", ClassType_PlatformTerrainOverlay,
                                          {nameCol, dsCol, uriCol, {L"Visible", fdo::DataType_Boolean},
                                           {L"OPACITY", fdo::DataType_Double},
                                           {TerrainBase::_OffsetX(), fdo::DataType_Double},
                                           {TerrainBase::_OffsetY(), fdo::DataType_Double}},
                                          &why);
    // The five calls above all run before this one test and share `why`; a negative id marks a
    // class that was not added.
    if (dataSources < 0 || buildings < 0 || roads < 0 || clouds < 0 || overlays < 0)
        return fail(why);

    // A few features around a point in UTM zone 33N.
    const double x0 = 500000.0, y0 = 5500000.0;
    std::vector<std::wstring> sourceGuids;
    const SampleFeature sources[] = {
        {L"Buildings import", x0, y0, 400, 300, -1, L"data/buildings.geojson"},
        {L"Survey scan", x0 + 100, y0 + 50, 200, 150, -1, L"data/scan.qvs"},
    };
    for (const auto& f : sources) {
        CityObject t(db.get(), dataSources);
        t.set(nameCol.Name, f.name);
        t.set(CityObject::_Uri(), f.uri);
        t.setExtent(sampleBox(f));
        if (t.insert() < 0)
            return fail(QStringLiteral("Cannot add a data source"));
        // SampleFeature::dataSource is a position in this vector, so the insertion order counts: 0
        // is the buildings import, 1 the survey scan.
        sourceGuids.push_back(t.getGuid());
    }
    // `more` may be empty. It runs last before the insert, so it can add columns to the common
    // ones set here.
    auto add = [&](ClassID cls, const SampleFeature& f, const std::function<void(CityObject&)>& more) {
        CityObject t(db.get(), cls);
        t.set(nameCol.Name, f.name);
        if (f.dataSource >= 0)
            t.set(CityObject::_DataSourceID(), sourceGuids[static_cast<size_t>(f.dataSource)]);
        if (f.uri)
            t.set(CityObject::_Uri(), f.uri);
        t.setExtent(sampleBox(f));
        if (more)
            more(t);
        return t.insert() >= 0;
    };
    // Once an insert fails, `ok` short-circuits those that follow, and the single test at the end
    // reports it.
    bool ok = true;
    const SampleFeature buildingList[] = {
        {L"Town hall", x0 + 10, y0 + 10, 40, 30, 0, nullptr},
        {L"Library", x0 + 80, y0 + 20, 25, 25, 0, nullptr},
        {L"Kiosk", x0 + 150, y0 + 60, 5, 4, -1, nullptr},
    };
    int storeys = 2;
    for (const auto& f : buildingList)
        ok = ok && add(buildings, f, [&](CityObject& t) {
                 // Must come before the next line, which raises storeys: the hall gets 7.0 and 2,
                 // the library 10.5 and 3, the kiosk 14.0 and 4.
                 t.set(L"Height", 3.5 * storeys);
                 t.set(L"Storeys", storeys++);
             });
    const SampleFeature roadList[] = {
        {L"Main Street", x0, y0 + 45, 300, 12, -1, nullptr},
        {L"Mill Lane", x0 + 120, y0, 8, 200, -1, nullptr},
    };
    for (const auto& f : roadList)
        ok = ok && add(roads, f, [](CityObject& t) {
                 t.set(L"Lanes", 2);
                 t.set(L"DesignSpeed", 50.0);
             });
    ok = ok && add(clouds, {L"Scan 1", x0 + 100, y0 + 50, 200, 150, 1, L"data/scan.qvs"}, nullptr);
    ok = ok && add(overlays, {L"Park", x0 + 200, y0 + 100, 60, 60, -1, nullptr},
                   [&](CityObject& t) {
                       t.set(L"Visible", true);
                       // Where its image starts: its extent's corner.
                       t.set(TerrainBase::_OffsetX(), x0 + 200);
                       t.set(TerrainBase::_OffsetY(), y0 + 100);
                   });
    if (!ok)
        return fail(QStringLiteral("Cannot add the sample features"));

    // A new model starts without history.
    if (!db->FlushUndoStack())
        return fail(QStringLiteral("Cannot finish the sample model"));
    return true;
}

// A fixed wavy ground in closed form, so the height of a point needs no stored terrain, and the
// seed plays no part in it. Values stay between 260 and 340, as the waves add at most 20 + 15 + 5
// either way; at the origin it is 300 + 0 + 15 + 0 = 315.
double SampleModelElevation(const SampleModelOptions& options, double x, double y)
{
    const double u = x - options.originX, v = y - options.originY;
    return 300.0 + 20.0 * std::sin(u / 400.0) + 15.0 * std::cos(v / 300.0) + 5.0 * std::sin((u + v) / 150.0);
}

bool CreateSampleModel(const QString& folder, const QString& name, const SampleModelOptions& options,
                       QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The negated comparison also catches a size that is not a number, which `size <= 0.0` would
    // let through.
    if (options.features < 1 || !(options.size > 0.0) || !std::isfinite(options.size)
        || !std::isfinite(options.originX) || !std::isfinite(options.originY))
        return fail(QStringLiteral("The sample needs at least one feature and a positive size"));
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Cannot create %1").arg(folder));
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite"));
    std::unique_ptr<Database> db = Database::Create(path.toStdWString(), options.coordinateSystem, error);
    if (!db)
        return false;
    // The sample is laid out in its own system, so that is what a user reads
    // coordinates in (the status line, typed points): metres in a projected one.
    if (!db->SetMetaValue("UserCS", options.coordinateSystem))
        return fail(QStringLiteral("Cannot store the user coordinate system"));

    const fdo::ColumnDef nameCol(L"Name", fdo::DataType_String);
    // Every class may take imported features; the terrain also raster files.
    const fdo::ColumnDef sourceCol(CityObject::_DataSourceID(), fdo::DataType_String);
    QString why;
    // The loops below pick layers by position, from layers[0] for the terrain to layers[4] for the
    // drainage structures, so reordering the entries would put features in the wrong class. `id`
    // stays -1 until AddClass fills it.
    struct Layer {
        const wchar_t* name;
        ClassType type;
        std::vector<fdo::ColumnDef> columns;
        ClassID id = -1;
    } layers[] = {
        {L"Terrain", ClassType_TerrainSurface,
         {{L"Elevation", fdo::DataType_Double}, {CityObject::_Uri(), fdo::DataType_String}, sourceCol}},
        {L"Building", ClassType_Building,
         {nameCol, {L"Height", fdo::DataType_Double}, {Building::_RoofHeight(), fdo::DataType_Double},
          {Building::_RoofHeightAbsolute(), fdo::DataType_Boolean}, sourceCol}},
        // Roads keep a style and may be drawn as design roads (their definition is their parent).
        {L"Road", ClassType_Road,
         {nameCol, {L"Lanes", fdo::DataType_Int32}, {CityFeature::_ManualStyle(), fdo::DataType_String},
          {CityObject::_ParentTable(), fdo::DataType_String}, {CityObject::_ParentGuid(), fdo::DataType_String},
          sourceCol, {Road::_Function(), fdo::DataType_String}, {Road::_MaxSpeed(), fdo::DataType_Double}}},
        {L"DrainagePipe", ClassType_Pipeline, {{L"Diameter", fdo::DataType_Double}, sourceCol}},
        {L"DrainageStructure", ClassType_PipeConnector, {{L"Kind", fdo::DataType_Int32}, sourceCol}},
    };
    for (Layer& l : layers) {
        l.id = db->AddClass(l.name, l.type, l.columns, &why);
        if (l.id < 0)
            return fail(why);
    }
    // The classes a new model starts with, so every shipped draw tool finds
    // its class in a sample too.
    if (!StandardClasses::AddMissing(*db, &why))
        return fail(why);

    const int n = options.features;
    // Integer division rounds down and the structures take the remainder, so the counts add up to
    // n: 100000 gives 20000, 50000, 10000, 10000 and 10000, while 9 gives 1, 4, 0, 0 and 4.
    const int terrain = n / 5, buildings = n / 2, roads = n / 10, pipes = n / 10;
    const int structures = n - terrain - buildings - roads - pipes;
    // One generator serves all layers, so adding or moving a draw changes everything after it for
    // a given seed. The C++ standard fixes the engine's numbers but not the distribution's, so
    // another standard library may give other coordinates.
    std::mt19937 rng(options.seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double x0 = options.originX, y0 = options.originY, size = options.size;
    auto clampX = [&](double x) { return std::clamp(x, x0, x0 + size); };
    auto clampY = [&](double y) { return std::clamp(y, y0, y0 + size); };
    auto z = [&](double x, double y) { return SampleModelElevation(options, x, y); };

    bool ok = true;
    // One table object per class: it looks its layer's SRS id up once.
    std::map<ClassID, std::unique_ptr<CityObject>> tables;
    for (const Layer& l : layers)
        tables[l.id] = std::make_unique<CityObject>(db.get(), l.id);
    // The layer's one object is inserted again and again, and each callback sets the same columns
    // for every feature of its layer.
    auto add = [&](const Layer& layer, const GeometryBuffer& g, const std::function<void(CityObject&)>& more) {
        CityObject& t = *tables[layer.id];
        t.setGeometryBuffer(g);
        more(t);
        ok = ok && t.insert() > 0;
    };

    // One transaction: a sample of 100,000 features is written in seconds.
    std::unique_lock<std::recursive_mutex> lock(db->StoreLock());
    // The lock stays held until the transaction has ended and the cache size is back. It is
    // declared after `db`, so an early return releases it before the database object is destroyed.
    const fdo::Database& w = db->WriterConnection();
    // A page cache that holds the whole write: no page is spilled to the log
    // and written again before the commit.
    w.Exec("PRAGMA cache_size = -262144");
    // IMMEDIATE takes SQLite's write lock now, so a busy database fails here and not at some
    // insert halfway.
    if (!w.Exec("BEGIN IMMEDIATE"))
        return fail(QString::fromStdWString(w.LastError()));

    // The elevation grid: the nodes of a square grid, row by row.
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(terrain)))));
    // side is the smallest square that holds all the points, and at least 1, so this never divides
    // by zero. With 20 points and a size of 1000, side is 5 and step 200; point 7 falls in column
    // 2, row 1, at 500 and 300 from the origin.
    const double step = size / side;
    for (int i = 0; ok && i < terrain; ++i) {
        const double x = x0 + (i % side + 0.5) * step, y = y0 + (i / side + 0.5) * step;
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(x, y, z(x, y));
        add(layers[0], g, [&](CityObject& t) { t.set(L"Elevation", z(x, y)); });
    }
    for (int i = 0; ok && i < buildings; ++i) {
        // Separate initialisers run from left to right, which fixes the order of the draws; as
        // arguments of one call their order would be open.
        const double cx = uniform(x0 + 15, x0 + size - 15), cy = uniform(y0 + 15, y0 + size - 15);
        const double hw = uniform(4, 12), hd = uniform(4, 10), angle = uniform(0, 3.14159265358979);
        const double c = std::cos(angle), s = std::sin(angle);
        // Takes a point in the building's own axes, turns it by `angle` and shifts it to the
        // centre, so the rings below can be given as plain rectangles.
        auto corner = [&](double u, double v) { return Vec3d(cx + u * c - v * s, cy + u * s + v * c, 0.0); };
        GeometryBuffer g(10, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_Polygon);
        g.MoveTo(corner(-hw, -hd));
        g.LineTo(corner(hw, -hd));
        g.LineTo(corner(hw, hd));
        g.LineTo(corner(-hw, hd));
        g.Close();
        // At a third of the outline's size the second ring lies within the first whatever the
        // angle.
        if (i % 20 == 0 && hw > 6 && hd > 6) { // a courtyard, clockwise
            g.MoveTo(corner(-hw / 3, -hd / 3));
            g.LineTo(corner(-hw / 3, hd / 3));
            g.LineTo(corner(hw / 3, hd / 3));
            g.LineTo(corner(hw / 3, -hd / 3));
            g.Close();
        }
        const double height = uniform(3, 30);
        add(layers[1], g, [&](CityObject& t) {
            t.set(L"Name", QStringLiteral("Building %1").arg(i + 1).toStdWString());
            t.set(L"Height", height);
            // Stored as an elevation, not a height over ground, hence the absolute flag: ground
            // 315 and height 10 give 325. The ground is taken at the centre only.
            t.set(Building::_RoofHeight(), z(cx, cy) + height);
            t.set(Building::_RoofHeightAbsolute(), true);
        });
    }
    for (int i = 0; ok && i < roads; ++i) {
        double x = uniform(x0, x0 + size), y = uniform(y0, y0 + size), heading = uniform(0, 6.28318530717959);
        GeometryBuffer g(12, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(x, y, z(x, y) + 0.3);
        // Gives 6 to 12 points; the first is already placed, so the loop starts at 1.
        const int vertices = 6 + static_cast<int>(rng() % 7);
        for (int k = 1; k < vertices; ++k) {
            heading += uniform(-0.4, 0.4);
            const double length = uniform(20, 60);
            // Clamped before z is asked, so the height belongs to the point that is stored. At the
            // border a step can come out shorter than `length`.
            x = clampX(x + length * std::cos(heading));
            y = clampY(y + length * std::sin(heading));
            g.LineTo(x, y, z(x, y) + 0.3);
        }
        add(layers[2], g, [&](CityObject& t) {
            t.set(L"Name", QStringLiteral("Road %1").arg(i + 1).toStdWString());
            // Drawn while add runs, so this draw falls between this road's points and the next
            // road's start.
            t.set(L"Lanes", 1 + static_cast<int>(rng() % 4));
        });
    }
    for (int i = 0; ok && i < pipes; ++i) {
        const double x = uniform(x0, x0 + size), y = uniform(y0, y0 + size);
        const double heading = uniform(0, 6.28318530717959), length = uniform(20, 80);
        const double ex = clampX(x + length * std::cos(heading)), ey = clampY(y + length * std::sin(heading));
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(x, y, z(x, y) - 2.0); // inverts below the surface
        // Each end lies 2 below its own ground; between them the pipe is straight and does not
        // follow the surface.
        g.LineTo(ex, ey, z(ex, ey) - 2.0);
        // One of five sizes, from 0.3 to 0.9 in steps of 0.15.
        add(layers[3], g, [&](CityObject& t) { t.set(L"Diameter", 0.3 + 0.15 * (rng() % 5)); });
    }
    for (int i = 0; ok && i < structures; ++i) {
        const double x = uniform(x0, x0 + size), y = uniform(y0, y0 + size);
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(x, y, z(x, y));
        add(layers[4], g, [&](CityObject& t) { t.set(L"Kind", 1 + static_cast<int>(rng() % 2)); });
    }
    // Runs inside the transaction on the same connection, so the layer information and the
    // features are committed or undone together.
    for (const Layer& l : layers)
        ok = ok && GeoPackage::UpdateLayerInfo(w, l.name);
    const bool committed = ok && w.Exec("COMMIT");
    // Read before ROLLBACK, which can replace the connection's last message.
    const QString commitError = QString::fromStdWString(w.LastError());
    // Also needed when COMMIT itself failed, since SQLite can then leave the transaction open, for
    // instance when the database is busy.
    if (!committed)
        w.Exec("ROLLBACK");
    // Negative sizes count KiB: the write ran with 256 MiB, and this goes back to about 2 MB.
    w.Exec("PRAGMA cache_size = -2000"); // SQLite's default
    if (!committed)
        return fail(QStringLiteral("Cannot add the sample features: %1").arg(commitError));
    // The transaction is over, so the store is freed, and the table objects built on the raw `db`
    // pointer are let go before the flush.
    lock.unlock();
    tables.clear();

    if (!db->FlushUndoStack())
        return fail(QStringLiteral("Cannot finish the sample model"));
    return true;
}

} // namespace kvon
