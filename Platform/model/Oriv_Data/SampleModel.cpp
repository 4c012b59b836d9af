#include <Oriv_Data/SampleModel.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QDir>
#include <QFileInfo>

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
    const ClassID dataSources = db->AddClass(L"DataSource", 101, {nameCol, uriCol}, &why);
    const ClassID buildings = db->AddClass(L"Building", 208,
                                           {nameCol, dsCol, parentCol, tipCol,
                                            {L"Height", fdo::DataType_Double},
                                            {L"Storeys", fdo::DataType_Int16}},
                                           &why);
    const ClassID roads = db->AddClass(L"Road", 205,
                                       {nameCol, dsCol, {L"Lanes", fdo::DataType_Int32},
                                        {L"DesignSpeed", fdo::DataType_Double},
                                        {L"DesignStandards", fdo::DataType_String}},
                                       &why);
    const ClassID clouds = db->AddClass(L"PointCloud", 103, {nameCol, dsCol, uriCol}, &why);
    const ClassID overlays = db->AddClass(L"TerrainOverlay", 4,
                                          {nameCol, dsCol, {L"Visible", fdo::DataType_Boolean}}, &why);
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
        sourceGuids.push_back(t.getGuid());
    }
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
    bool ok = true;
    const SampleFeature buildingList[] = {
        {L"Town hall", x0 + 10, y0 + 10, 40, 30, 0, nullptr},
        {L"Library", x0 + 80, y0 + 20, 25, 25, 0, nullptr},
        {L"Kiosk", x0 + 150, y0 + 60, 5, 4, -1, nullptr},
    };
    int storeys = 2;
    for (const auto& f : buildingList)
        ok = ok && add(buildings, f, [&](CityObject& t) {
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
                   [](CityObject& t) { t.set(L"Visible", true); });
    if (!ok)
        return fail(QStringLiteral("Cannot add the sample features"));

    // A new model starts without history.
    if (!db->FlushUndoStack())
        return fail(QStringLiteral("Cannot finish the sample model"));
    return true;
}

} // namespace kvon
