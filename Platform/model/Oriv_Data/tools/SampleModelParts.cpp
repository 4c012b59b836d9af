/*
 * Adds a fixed set of drainage and bridge parts to a model that already exists. It first makes the
 * seven classes the parts belong to, because the table of parts holds their IDs, then turns each
 * table entry into one row with a point or line geometry. A class or row that cannot be added ends
 * the work with false, and the undo stack is flushed only after the last row is in.
 */
#include "SampleModelParts.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>

#include <memory>
#include <vector>

namespace kvon {

namespace {

// One row to insert. Its x and y are offsets from the base point in AddSampleModelParts, its z is
// used as it stands, and the rotation is in degrees.
struct SamplePart {
    ClassID cls;
    const wchar_t* name;
    const wchar_t* family;
    const wchar_t* size;
    double x0, y0, z0, x1, y1, z1; // a point where the ends meet
    double rotation;
    // Left out of the table entries that need none; zero would count as a height and be written.
    double height = -1.0; // the Height column; none when negative
};

} // namespace

// The name comes without its ".sqlite", which is added here.
std::unique_ptr<Database> OpenSampleModelFile(const QString& folder, const QString& name, QString* error)
{
    return Database::Open(QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite")).toStdWString(), error);
}

bool AddSampleModelParts(const QString& folder, const QString& name, QString* error)
{
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db)
        return false;
    // Puts the columns every part class shares before the class's own.
    const auto columns = [](std::vector<fdo::ColumnDef> own) {
        std::vector<fdo::ColumnDef> all = {{CityObject::_Name(), fdo::DataType_String},
                                           {CityFeature::_ManualStyle(), fdo::DataType_String},
                                           {CityObject::_ParentTable(), fdo::DataType_String},
                                           {CityObject::_ParentGuid(), fdo::DataType_String},
                                           {L"PartSizeId", fdo::DataType_String},
                                           {L"ModelRotateZ", fdo::DataType_Double}};
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    // Pipe connectors keep their drainage values as every new model's do.
    std::vector<fdo::ColumnDef> drainage;
    // The part size and rotation are skipped because the columns helper already gives them to each
    // class; otherwise PipeConnector would list them twice.
    for (const fdo::ColumnDef& column : DrainageConnectorColumns::List())
        if (column.Name != DrainageConnectorColumns::_PartSizeId()
            && column.Name != DrainageConnectorColumns::_ModelRotateZ())
            drainage.push_back(column);
    const ClassID connectors = db->AddClass(L"PipeConnector", ClassType_PipeConnector, columns(drainage), error);
    const ClassID culverts = db->AddClass(L"Culvert", ClassType_Culvert, columns({}), error);
    const ClassID abutments = db->AddClass(L"Abutment", ClassType_Abutment, columns({}), error);
    const ClassID piers = db->AddClass(L"Pier", ClassType_Pier, columns({{L"Height", fdo::DataType_Double}}), error);
    const ClassID footings = db->AddClass(L"PierFoundation", ClassType_PierFoundation, columns({}), error);
    const ClassID girders = db->AddClass(L"Girder", ClassType_Girder, columns({{L"Length", fdo::DataType_Double}}),
                                         error);
    const ClassID decks = db->AddClass(L"Deck", ClassType_Deck, columns({{L"Length", fdo::DataType_Double}}), error);
    // A negative ID means the class was not made. All seven are checked before the first row, as
    // the table below uses them.
    if (connectors < 0 || culverts < 0 || abutments < 0 || piers < 0 || footings < 0 || girders < 0 || decks < 0)
        return false;

    // South of Main Street (y0 + 45 .. 57): inlets at its kerb, manholes
    // behind them, a culvert under a track; a two-span bridge to the east.
    const double x0 = 500000.0, y0 = 5500000.0;
    // Offsets from the base point: "Inlet 1" at 20, 44 lands at 500020, 5500044, one metre south
    // of the street's edge. The abutments at 180 and 240 with the pier at 210 give two spans of 30
    // m, so moving one of them means moving the girders and the deck too.
    const SamplePart parts[] = {
        {connectors, L"Inlet 1", L"GrateInlet", L"GI-600", 20, 44, 0.1, 20, 44, 0.1, 0},
        {connectors, L"Inlet 2", L"GrateInlet", L"GI-900", 60, 44, 0.1, 60, 44, 0.1, 0},
        {connectors, L"Inlet 3", L"CurbOpeningInlet", L"CO-1500", 100, 44, 0.1, 100, 44, 0.1, 90},
        {connectors, L"Inlet 4", L"CombinationInlet", L"CI-900", 120, 44, 0.1, 120, 44, 0.1, 0},
        {connectors, L"Manhole 1", L"RoundManhole", L"MH-1200", 40, 40, 0.1, 40, 40, 0.1, 0},
        {connectors, L"Manhole 2", L"BoxManhole", L"BM-1200", 80, 40, 0.1, 80, 40, 0.1, 30},
        {culverts, L"Culvert 1", L"CircularCulvertHeadwall", L"CC-900", 140, 30, 0.1, 140, 38, 0.1, 0},
        {abutments, L"Abutment west", L"Abutment", L"AB-6", 180, 20, 0, 180, 20, 0, 0},
        {abutments, L"Abutment east", L"Abutment", L"AB-6", 240, 20, 0, 240, 20, 0, 180},
        {footings, L"Footing", L"Footing", L"FT-4", 210, 20, 0, 210, 20, 0, 0},
        {piers, L"Pier", L"ColumnPier", L"CP-1200", 210, 20, 0, 210, 20, 0, 0, 4.8}, // its cap under the girders
        {girders, L"Girder west", L"IGirder", L"IG-1600", 180, 20, 6, 210, 20, 6, 0},
        {girders, L"Girder east", L"IGirder", L"IG-1600", 210, 20, 6, 240, 20, 6, 0},
        {decks, L"Deck", L"SlabDeck", L"SD-250", 180, 20, 7.6, 240, 20, 7.6, 0},
    };
    for (const SamplePart& p : parts) {
        // Only the plan position decides. The culvert runs from y 30 to 38 and becomes a line, an
        // inlet's equal ends make a point. The exact comparison holds because both ends are
        // written as the same literals.
        const bool line = p.x1 != p.x0 || p.y1 != p.y0;
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(line ? GeometryBuffer::GT_LineString : GeometryBuffer::GT_Point);
        g.MoveTo(x0 + p.x0, y0 + p.y0, p.z0);
        if (line)
            g.LineTo(x0 + p.x1, y0 + p.y1, p.z1);
        CityObject row(db.get(), p.cls);
        row.setGeometryBuffer(g);
        row.set(CityObject::_Name(), std::wstring(p.name));
        // The family goes into the manual style column and the size into PartSizeId; the two
        // together name the part to draw.
        row.set(CityFeature::_ManualStyle(), std::wstring(p.family));
        row.set(L"PartSizeId", std::wstring(p.size));
        row.set(L"ModelRotateZ", p.rotation);
        // Written only where given: a culvert or girder class, for instance, is made above without
        // a Height column.
        if (p.height >= 0.0)
            row.set(L"Height", p.height);
        if (p.cls == connectors) {
            // Inlets and manholes of the drainage network.
            const bool inlet = std::wstring(p.name).rfind(L"Inlet", 0) == 0;
            row.set(DrainageConnectorColumns::_Kind(), inlet ? 1 : 2);
            row.set(DrainageConnectorColumns::_UtilityType(), 1);
            row.set(DrainageConnectorColumns::_NetworkName(), std::wstring(L"Drainage Network"));
        }
        // The first row that fails stops the loop, before the flush below.
        if (row.insert() < 0) {
            if (error)
                *error = QStringLiteral("Cannot add the sample parts");
            return false;
        }
    }
    return db->FlushUndoStack();
}

} // namespace kvon
