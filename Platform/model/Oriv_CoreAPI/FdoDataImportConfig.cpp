/*
 * Imports features from a file, a database server or a web feature service into one feature class
 * of the model, and keeps the settings for that as JSON. initializeForUI reads the source table's
 * definition ahead, so that mappings can be checked and turned into a script before an import.
 * import() opens the source, compiles the filter, elevation and mappings or script, and only then
 * takes the store lock and a transaction, saves the record, removes an earlier run's features and
 * inserts row by row. Failures after the transaction has begun go through its rollBack lambda,
 * which undoes the database and the stored state together.
 */
#include "FdoDataImportConfig.h"

#include "DataImportTransaction.h"
#include "FdoImportScript.h"
#include "ServerWorker.h"
#include "SrcExprEvaluator.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Coverage.h>
#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_FeatureStore/ServiceAbort.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBoxClip.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/ModelReach.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kvon {
namespace api {

namespace {

// A connection string is one of the two leading keys, the path or address, and then the store key
// with the table or layer, for example File=roads.shp;DataStore=roads.
const wchar_t kFdoImportFileKey[] = L"File=";
const char kFdoImportAttributesKey[] = "attributes";
const wchar_t kFdoImportStoreKey[] = L";DataStore=";
const char kFdoImportSourceKey[] = "source";
const char kFdoImportGridKey[] = "grid";
const char kFdoImportCostKey[] = "cost";
const wchar_t kFdoImportServiceKey[] = L"FeatureServer=";


// The value as the target column stores it; false when it cannot be.
bool fdoImportConvert(const fdo::Value& in, fdo::DataType type, fdo::Value& out)
{
    // Null can be stored whatever the column type, so it is taken before the type is looked at;
    // the integer and real cases below would refuse it as neither number nor text.
    if (in.IsNull()) {
        out = fdo::Value::Null();
        return true;
    }
    switch (type) {
    case fdo::DataType_Boolean:
        // Numbers count as true unless they are zero, so 0.5 and -1 are both true. Text is taken
        // only in the four spellings below, after trimming and in any case; "yes" is refused.
        if (in.IsNumber()) {
            out = fdo::Value(in.AsReal() != 0.0);
            return true;
        } else {
            const QString t = QString::fromStdWString(in.AsString()).trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("false")
                || t == QLatin1String("0")) {
                out = fdo::Value(t == QLatin1String("true") || t == QLatin1String("1"));
                return true;
            }
            return false;
        }
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64: {
        double d = 0;
        bool ok = in.IsNumber();
        if (ok)
            d = in.AsReal();
        else if (in.IsString())
            d = QString::fromStdWString(in.AsString()).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return false;
        // A 64-bit integer is passed on untouched, because the trip through double would lose
        // digits above 2^53. Other numbers are rounded half away from zero: 2.5 becomes 3, and the
        // text "-2.5" becomes -3.
        out = in.GetKind() == fdo::Value::Kind_Int64 ? in : fdo::Value(static_cast<long long>(std::llround(d)));
        return true;
    }
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single: {
        bool ok = in.IsNumber();
        double d = ok ? in.AsReal() : 0.0;
        if (!ok && in.IsString())
            d = QString::fromStdWString(in.AsString()).trimmed().toDouble(&ok);
        // Infinity and NaN get through here, unlike in the integer case. The callers refuse them
        // afterwards, through fdoImportRefusedNumber for attributes and a finite test for
        // elevations, where the message can name the attribute or feature.
        if (!ok)
            return false;
        out = fdo::Value(d);
        return true;
    }
    case fdo::DataType_String:
    case fdo::DataType_CLOB:
    case fdo::DataType_DateTime: out = fdo::Value(in.AsString()); return true;
    default: out = in; return true;
    }
}

// What a feature's further attributes may hold: a JSON object, or nothing.
bool fdoImportIsObjectText(const fdo::Value& value)
{
    if (value.IsNull())
        return true;
    bool ok = false;
    // The flag is read after FromJson has set it, since the left side of the && is evaluated
    // first. An array such as [1, 2] is valid JSON but is refused all the same.
    return Dom::FromJson(value.AsUtf8(), &ok).isObject() && ok;
}

// Whether `box`, in the units of the geographic system `cs`, leaves the
// earth's range of longitudes and latitudes (half a degree's millionth
// aside for rounding). Projected systems have no such fixed range.
bool fdoImportOutsideGeographicRange(const SRSCoordSys& cs, const BBox2d& box)
{
    if (!cs.IsGeographic() || !(cs.GetUnitFactor() > 0.0) || box.isEmpty())
        return false;
    // The unit factor is in radians per unit, so pi divided by it is half a turn in the system's
    // own units. For degrees that gives 180.00000018: a box reaching x = 190 is outside, and so is
    // one reaching y = 95, past half that value.
    const double halfTurn = 3.14159265358979323846 / cs.GetUnitFactor() * (1.0 + 1e-9);
    return box.min.x < -halfTurn || box.max.x > halfTurn || box.min.y < -halfTurn / 2.0
           || box.max.y > halfTurn / 2.0;
}

// A line whose contours all end where they start is taken as their rings.
void fdoImportCloseLines(GeometryBuffer& geometry)
{
    const GeometryBuffer::GeometryType type = geometry.geom_type();
    if ((type != GeometryBuffer::GT_LineString && type != GeometryBuffer::GT_MultiLineString) || geometry.cntr_count() == 0)
        return;
    for (int c = 0; c < geometry.cntr_count(); ++c) {
        const size_t first = geometry.cntr_start(c), count = geometry.cntr_size(c);
        // A ring needs three corners and the repeated first point. A single contour that is too
        // short or open leaves the whole geometry a line, because the type is set once for all its
        // contours.
        if (count < 4)
            return;
        const Vec3d a = geometry.GetPoint(first), b = geometry.GetPoint(first + count - 1);
        // Only x and y are compared, so a loop whose two ends differ in height still counts as
        // closed.
        if (std::abs(a.x - b.x) > 1e-9 || std::abs(a.y - b.y) > 1e-9)
            return;
    }
    geometry.SetGeometryType(type == GeometryBuffer::GT_LineString ? GeometryBuffer::GT_Polygon
                                                                   : GeometryBuffer::GT_MultiPolygon);
}

// The heights of `points` on a lattice of `size` metres over their extent:
// each node within two cells of a point takes the inverse-distance mean of
// the points that near (the nearest alone when it lies on the node); nodes
// farther from every point are left out. False when the lattice would
// exceed `maxNodes`.
bool fdoImportGrid(const std::vector<Vec3d>& points, double size, size_t maxNodes, std::vector<Vec3d>& nodes)
{
    // The points must not be empty, or there is no extent to lay the lattice over; import() tests
    // that before it calls.
    BBox2d box;
    for (const Vec3d& p : points)
        box.extend(Vec2d(p.x, p.y));
    // The origin is snapped down to a multiple of the size, so the nodes fall on whole multiples
    // whatever the extent. With size 10 and x from 23 to 47, x0 is 20 and nx is floor(27 / 10) + 1
    // = 3, giving nodes at 20, 30 and 40.
    const double x0 = std::floor(box.min.x / size) * size, y0 = std::floor(box.min.y / size) * size;
    const double nx = std::floor((box.max.x - x0) / size) + 1, ny = std::floor((box.max.y - y0) / size) + 1;
    // The count is compared as a double, before it is used as an integer, so that a huge extent
    // cannot overflow it. The negated comparison refuses NaN as well.
    if (!(nx * ny <= double(maxNodes)))
        return false;
    // The points by cell, so that each node looks only at its neighbourhood.
    std::map<std::pair<int64_t, int64_t>, std::vector<size_t>> cells;
    for (size_t i = 0; i < points.size(); ++i)
        cells[{int64_t(std::floor((points[i].x - x0) / size)), int64_t(std::floor((points[i].y - y0) / size))}].push_back(i);
    const double reach = 2.0 * size;
    for (int64_t j = 0; j < int64_t(ny); ++j)
        for (int64_t i = 0; i < int64_t(nx); ++i) {
            const double x = x0 + double(i) * size, y = y0 + double(j) * size;
            double weights = 0.0, sum = 0.0;
            bool exact = false;
            // Node i stands at the lower edge of cell i, so the cells i - 2 to i + 1 span from two
            // cells below the node up to two cells above it. That is the reach, and cells farther
            // off need no look.
            for (int64_t cj = j - 2; cj <= j + 1 && !exact; ++cj)
                for (int64_t ci = i - 2; ci <= i + 1 && !exact; ++ci) {
                    const auto found = cells.find({ci, cj});
                    if (found == cells.end())
                        continue;
                    for (size_t k : found->second) {
                        const double d = std::hypot(points[k].x - x, points[k].y - y);
                        if (d > reach)
                            continue;
                        // A point on the node gives its height directly, since the weight below
                        // would divide by zero. The flag also ends both cell loops, so that no
                        // farther point is mixed into the height.
                        if (d < 1e-9) {
                            sum = points[k].z, weights = 1.0, exact = true;
                            break;
                        }
                        // The weight is one over the squared distance. A point 5 m away at height
                        // 100 and one 10 m away at height 110 weigh 0.04 and 0.01, so the node
                        // gets 5.1 / 0.05 = 102.
                        sum += points[k].z / (d * d);
                        weights += 1.0 / (d * d);
                    }
                }
            if (weights > 0.0)
                nodes.emplace_back(x, y, sum / weights);
        }
    return true;
}

// One attribute mapping made ready for the run: the expression is compiled once and evaluated for
// each row. When from stays UOM_None the values are stored without a unit conversion.
struct FdoImportMapping {
    std::wstring column;
    fdo::DataType type = fdo::DataType_String;
    SrcExprEvaluator expression;
    Unit from = UOM_None; // the source values' unit; converted into the model's
    bool length = false;  // a length or height: within the model's reach
    std::wstring source;  // the expression, for messages
};

std::wstring fdoImportReachText()
{
    // The escape is the plus-minus sign. Digits are grouped the English way whatever the system's
    // locale, in keeping with the English messages around them, and the cast drops any fraction of
    // the limit.
    return L"\u00b1" + QLocale(QLocale::English).toString(qlonglong(kModelCoordinateReach)).toStdWString();
}

// Why a value that is to be stored is refused: a number that is not finite
// (SQLite would keep NaN as NULL, and infinities as they are), or a length
// beyond the reach of any model; empty when it is taken.
std::wstring fdoImportRefusedNumber(const fdo::Value& value, bool length, const std::wstring& attribute)
{
    // Only a double can hold NaN or infinity, so null, text and whole numbers are taken here at
    // once.
    if (value.GetKind() != fdo::Value::Kind_Double)
        return std::wstring();
    // A coverage to be avoided has an infinite soft cost: that is its meaning.
    if (attribute == Coverage::_SoftCost() && value.AsReal() == std::numeric_limits<double>::infinity())
        return std::wstring();
    // Tested before the reach, so that NaN or infinity is reported as what it is and not as a
    // length that is too large.
    if (!std::isfinite(value.AsReal()))
        return L"is not a finite number";
    if (length && !IsWithinModelReach(value.AsReal()))
        return L"lies beyond " + fdoImportReachText() + L" m, far outside any model";
    return std::wstring();
}

// Whether every coordinate is finite and within the model's reach: a point
// at 1e308 would become an infinite box of the spatial index.
bool fdoImportWithinReach(const GeometryBuffer& geometry)
{
    for (size_t i = 0; i < geometry.point_count(); ++i) {
        const Vec3d p = geometry.GetPoint(i);
        if (!IsWithinModelReach(p.x) || !IsWithinModelReach(p.y) || (geometry.Is3D() && !IsWithinModelReach(p.z)))
            return false;
    }
    return true;
}

// Whether values in `unit` can be given to an attribute of `type`: the
// length units serve lengths, widths and stationing.
bool fdoImportUnitFits(Unit unit, UnitType type)
{
    const UnitType of = UnitConverter::GetType(unit);
    // The type of a length unit is UT_Length, so a plain comparison would refuse feet for a width.
    // Stationing takes only the units from UOM_Meter to UOM_Foot, which makes this line depend on
    // the order of the Unit enumeration.
    if (of == UT_Length)
        return type == UT_Length || type == UT_Width || (type == UT_Stationing && unit >= UOM_Meter && unit <= UOM_Foot);
    return of == type;
}

// The script form of fdoImportInModelUnit: the units convert by a factor,
// or (run per rise) by the reciprocal; null stays null.
std::wstring fdoImportScriptInModelUnit(const std::wstring& value, Unit from)
{
    // Probing the converter with 1 and 2 tells the two kinds of unit apart: a factor doubles its
    // result, a reciprocal halves it.
    const double one = UnitConverter::UnitToMeters(from, 1.0);
    const double two = UnitConverter::UnitToMeters(from, 2.0);
    const QString factor = QString::number(one, 'g', 17);
    // For feet the probes give 0.3048 and 0.6096, so the text becomes v * 0.3048. For a reciprocal
    // k / v the second probe is k / 2, so twice that is k: probes of 1 and 0.5 give 1 / v.
    // Seventeen digits are enough to bring a double back unchanged.
    const QString converted = std::abs(two - 2.0 * one) <= 1e-12 * std::abs(one)
                                  ? QStringLiteral("v * %1").arg(factor)
                                  : QStringLiteral("%1 / v").arg(QString::number(two * 2.0, 'g', 17));
    // Wrapping the expression in a function evaluates it once although its result is used twice.
    // The loose comparison with null catches undefined as well.
    return L"(function (v) { return v == null ? null : " + converted.toStdWString() + L"; })(" + value + L")";
}

// A source value in `from` as the model keeps it (the unit type's base unit).
// What is no number stays as it is, for the type check to refuse.
fdo::Value fdoImportInModelUnit(const fdo::Value& value, Unit from)
{
    double number = 0.0;
    if (value.IsNumber()) {
        number = value.AsReal();
    } else if (value.IsString()) {
        bool ok = false;
        number = QString::fromStdWString(value.AsString()).trimmed().toDouble(&ok);
        if (!ok)
            return value;
    } else {
        return value;
    }
    return fdo::Value(UnitConverter::UnitToMeters(from, number));
}

// The table `store` of an open source; with no store named, its first.
// `needsCS`: the table has geometry and the source declares no system.
std::shared_ptr<const fdo::TableDef> fdoImportSourceTable(fdo::DatabaseFdo& source, const std::wstring& store,
                                                          bool& needsCS)
{
    for (int i = 0; i < source.Count(); ++i)
        if (store.empty() || source.GetTableDef(i)->Name() == store) {
            // Written only when a table is found; otherwise the caller's flag keeps its value. A
            // table without geometry needs no system, whatever the source declares.
            needsCS = !source.GeometryColumn(i).empty() && source.CoordSysWkt(i).empty();
            return source.GetTableDef(i);
        }
    return nullptr;
}

} // namespace

FdoDataImportConfig::FdoDataImportConfig(CoreModel* model)
    : DataImportConfig(model)
{
}

FdoDataImportConfig::~FdoDataImportConfig() = default;

// {"attributes": {"<target attribute>": {"expression": "...", "unit": <Unit>}}}
void FdoDataImportConfig::writeMapping(QJsonObject& mapping) const
{
    // Both classes write into the same object, so the keys added below must stay clear of those
    // the base class uses. readMapping looks up the same names; renaming a key on one side alone
    // makes stored records fall back to the defaults.
    DataImportConfig::writeMapping(mapping);
    QJsonObject attributes;
    for (const auto& [attribute, expr] : attributeMappings)
        attributes.insert(QString::fromStdWString(attribute),
                          QJsonObject{{QStringLiteral("expression"), QString::fromStdWString(expr.expression)},
                                      {QStringLiteral("unit"), static_cast<int>(expr.unit)}});
    mapping.insert(QLatin1String(kFdoImportAttributesKey), attributes);
    mapping.insert(QLatin1String(kFdoImportSourceKey),
                   QJsonObject{{QStringLiteral("filter"), QString::fromStdWString(sourceFilter)},
                               {QStringLiteral("drapeMode"), drapeMode},
                               {QStringLiteral("drapeModeSet"), drapeModeSet},
                               {QStringLiteral("zExpression"), QString::fromStdWString(zExpression)},
                               {QStringLiteral("clip"), clipToModelExtent},
                               {QStringLiteral("closedToPolygons"), convertClosedPolylines},
                               {QStringLiteral("closedToPolygonsSet"), polylineConversionSet}});
    mapping.insert(QLatin1String(kFdoImportGridKey),
                   QJsonObject{{QStringLiteral("convert"), convertToGrid}, {QStringLiteral("size"), gridSize}});
    mapping.insert(QLatin1String(kFdoImportCostKey), QJsonObject{{QStringLiteral("hasCostData"), hasCostData},
                                                                 {QStringLiteral("avoidance"), avoidanceType}});
    // Only the user name goes into the record. The password is held by ServerCredentials, so a
    // source loaded later may need it entered again, which needsConnectionCredentials reports.
    if (!serviceUser.empty())
        mapping.insert(QStringLiteral("service"), QJsonObject{{QStringLiteral("user"), QString::fromStdWString(serviceUser)}});
    mapping.insert(QStringLiteral("pipeInvert"), pipeInvert);
    mapping.insert(QStringLiteral("customScript"), QString::fromStdWString(customScript));
}

void FdoDataImportConfig::readMapping(const QJsonObject& mapping)
{
    DataImportConfig::readMapping(mapping);
    // Cleared first, so that reading a second record replaces the mappings instead of merging with
    // those already held.
    attributeMappings.clear();
    const QJsonObject attributes = mapping.value(QLatin1String(kFdoImportAttributesKey)).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        const QJsonObject expr = it.value().toObject();
        attributeMappings[it.key().toStdWString()] =
            SrcExpr(expr.value(QStringLiteral("expression")).toString().toStdWString(),
                    static_cast<Unit>(expr.value(QStringLiteral("unit")).toInt(UOM_None)));
    }
    // Records stored before these settings existed read the defaults.
    const FdoDataImportConfig defaults(nullptr);
    // A missing group reads as an empty object, so each setting in it takes its own fallback. The
    // two flags ending in Set fall back to false, which marks the setting beside them as not
    // chosen.
    const QJsonObject source = mapping.value(QLatin1String(kFdoImportSourceKey)).toObject();
    sourceFilter = source.value(QStringLiteral("filter")).toString().toStdWString();
    drapeMode = source.value(QStringLiteral("drapeMode")).toInt(defaults.drapeMode);
    drapeModeSet = source.value(QStringLiteral("drapeModeSet")).toBool(false);
    zExpression = source.value(QStringLiteral("zExpression")).toString().toStdWString();
    clipToModelExtent = source.value(QStringLiteral("clip")).toBool(defaults.clipToModelExtent);
    convertClosedPolylines = source.value(QStringLiteral("closedToPolygons")).toBool(defaults.convertClosedPolylines);
    polylineConversionSet = source.value(QStringLiteral("closedToPolygonsSet")).toBool(false);
    const QJsonObject grid = mapping.value(QLatin1String(kFdoImportGridKey)).toObject();
    convertToGrid = grid.value(QStringLiteral("convert")).toBool(defaults.convertToGrid);
    gridSize = grid.value(QStringLiteral("size")).toDouble(defaults.gridSize);
    const QJsonObject cost = mapping.value(QLatin1String(kFdoImportCostKey)).toObject();
    hasCostData = cost.value(QStringLiteral("hasCostData")).toBool(defaults.hasCostData);
    avoidanceType = cost.value(QStringLiteral("avoidance")).toInt(defaults.avoidanceType);
    pipeInvert = mapping.value(QStringLiteral("pipeInvert")).toBool(defaults.pipeInvert);
    serviceUser = mapping.value(QStringLiteral("service")).toObject().value(QStringLiteral("user")).toString().toStdWString();
    customScript = mapping.value(QStringLiteral("customScript")).toString().toStdWString();
}

// Gives the script that does the work of the mappings. The result is true when the text was
// generated from them and false when it is the custom script, handed back unchanged because it
// replaces the mappings. Mappings without an expression are left out, and one that cannot be
// translated becomes a comment line with the reason, so that the others can still be used.
bool FdoDataImportConfig::getScript(std::wstring& script) const
{
    if (!customScript.empty()) {
        script = customScript;
        return false;
    }
    script.clear();
    for (const auto& [attribute, expr] : attributeMappings) {
        if (expr.expression.empty())
            continue;
        std::wstring value;
        std::wstring error;
        if (SrcExprEvaluator::ToScript(expr.expression, srcTable(), value, &error)) {
            // The script converts as the import does, so that taking it over keeps the values.
            const Database* db = database();
            // The conditions for converting match those in import() and have to change together
            // with them. The difference is a unit that does not fit: import() stops with a
            // message, while here the value is written without conversion. Without a database the
            // unit type is unknown and nothing is converted.
            const UnitType unitType = db && db->GetSchemaInfo() ? db->GetSchemaInfo()->unitType(attribute) : UT_None;
            if (unitType > UT_Dimensionless && expr.unit >= 0 && expr.unit < UOM_Dimensionless
                && fdoImportUnitFits(expr.unit, unitType))
                value = fdoImportScriptInModelUnit(value, expr.unit);
            script += SrcExprEvaluator::ScriptMember(targetClassName, attribute) + L" = " + value + L";\n";
        }
        else
            script += L"// " + attribute + L": " + error + L"\n";
    }
    return true;
}

std::wstring FdoDataImportConfig::MakeConnectionString(const std::wstring& file, const std::wstring& dataStore)
{
    return kFdoImportFileKey + file + kFdoImportStoreKey + dataStore;
}

// Empty for a source that is no file, which import() reports as a data source that names no file.
std::wstring FdoDataImportConfig::sourceFile() const
{
    const std::wstring key(kFdoImportFileKey);
    if (connectionString.compare(0, key.size(), key) != 0)
        return {};
    // The last separator: a path may hold ';'.
    const size_t store = connectionString.rfind(kFdoImportStoreKey);
    // With the path a;b.gpkg and the table roads, the search from the end finds the separator
    // after .gpkg and the path comes back whole. Without a separator the rest of the string is the
    // path.
    return connectionString.substr(key.size(), store == std::wstring::npos ? std::wstring::npos : store - key.size());
}

std::wstring FdoDataImportConfig::MakeServiceConnectionString(const std::wstring& url, const std::wstring& layer)
{
    return kFdoImportServiceKey + url + kFdoImportStoreKey + layer;
}

std::wstring FdoDataImportConfig::sourceService() const
{
    const std::wstring key(kFdoImportServiceKey);
    if (connectionString.compare(0, key.size(), key) != 0)
        return {};
    const size_t store = connectionString.rfind(kFdoImportStoreKey);
    return connectionString.substr(key.size(), store == std::wstring::npos ? std::wstring::npos : store - key.size());
}

// Tells whether the source lies behind a server and fills in how to reach it; false means that it
// is to be read as a file. A database server describes itself in the connection string, while a
// web service is put together here from the address, the layer and the separately stored user.
bool FdoDataImportConfig::sourceConnection(fdo::ServerConnection& connection) const
{
    if (fdo::ServerConnection::FromSource(connectionString, connection))
        return true;
    const std::wstring url = sourceService();
    if (url.empty())
        return false;
    // Starts from a fresh connection, so that nothing the caller's object held before shows
    // through. The password is not set here; callers fetch it with ServerCredentials::Lookup.
    connection = fdo::ServerConnection();
    connection.provider = fdo::ServerConnection::WebServiceProvider();
    connection.service = url;
    connection.user = serviceUser;
    connection.table = sourceDataStore();
    return true;
}

// An empty result means that no table was named, and both fdoImportSourceTable and import() then
// take the source's first one.
std::wstring FdoDataImportConfig::sourceDataStore() const
{
    const size_t store = connectionString.rfind(kFdoImportStoreKey);
    return store == std::wstring::npos ? std::wstring()
                                       : connectionString.substr(store + std::wstring(kFdoImportStoreKey).size());
}

// Reads the source table's definition once and keeps it. A file is read right here, a server's
// table through the worker. Failures are silent and leave the table null, so that the next call
// tries again.
void FdoDataImportConfig::initializeForUI(ServerWorker* worker)
{
    if (m_srcTable)
        return;
    fdo::ServerConnection server;
    if (!sourceConnection(server)) {
        const std::wstring file = sourceFile();
        fdo::DatabaseFdo source;
        if (!file.empty() && source.Connect(file, nullptr, nullptr, false, true))
            m_srcTable = fdoImportSourceTable(source, sourceDataStore(), m_srcNeedsCS);
        return;
    }
    // A server's table is read with the password asked for this session;
    // without it, on any failure or a cancel, the import says why.
    if (!fdo::ServerCredentials::Lookup(server) && !(server.IsWebService() && server.user.empty()))
        return;
    // The worker reads into `read` alone: this source changes here, after it.
    auto read = std::make_shared<std::pair<std::shared_ptr<const fdo::TableDef>, bool>>(nullptr, false);
    ServerWorker own;
    // The lambda shares ownership of the result and holds its own copy of the connection, so it
    // relies on no local of this function. The abort scope opens before the connection, so that
    // connecting can be cancelled too.
    if (!(worker ? *worker : own).run([read, server](const std::atomic<bool>& abort) {
            const fdo::ServiceAbortScope scope(abort);
            fdo::DatabaseFdo source;
            if (source.ConnectServer(server, true))
                read->first = fdoImportSourceTable(source, server.table, read->second);
        }))
        return;
    // Reached only when the worker ran to its end. The table can still be null here, when the
    // connection failed or the named table was not found.
    m_srcTable = read->first;
    m_srcNeedsCS = read->second;
}

bool FdoDataImportConfig::checkExpressions(std::wstring& error) const
{
    // Without the table's columns there is nothing to check against, so the check passes; import()
    // compiles the same expressions again and reports what is wrong with them.
    if (!m_srcTable)
        return true;
    const auto check = [this, &error](const std::wstring& text, const std::wstring& what) {
        std::wstring why;
        SrcExprEvaluator expression;
        if (text.empty() || expression.compile(text, *m_srcTable, -1, &why))
            return true;
        error = what + why;
        return false;
    };
    // With a custom script the mappings are not used, so a broken one must not block the source.
    if (customScript.empty())
        for (const auto& [attribute, expr] : attributeMappings)
            if (!check(expr.expression, L"The mapping of '" + attribute + L"' is not valid: "))
                return false;
    if (!check(sourceFilter, L"The filter of the source features is not valid: "))
        return false;
    // The elevation counts only while drape mode 2 is chosen. An empty text passes here, as for
    // the other expressions, but import() refuses that mode without one.
    return !(drapeModeSet && drapeMode == 2) || check(zExpression, L"The elevation of the features is not valid: ");
}

void FdoDataImportConfig::setupClassTypeDefaults()
{
    const Database* db = database();
    const std::shared_ptr<const fdo::TableDef> def = db ? db->GetTableDef(db->GetClassID(targetClassName)) : nullptr;
    if (!def)
        return;
    // Drops mappings to attributes that the target class does not have, since import() fails on
    // such a mapping. Erasing returns the iterator to the next entry, so the loop header has no
    // step of its own. An unknown class has returned above and keeps its mappings.
    for (auto it = attributeMappings.begin(); it != attributeMappings.end();)
        it = def->IndexOf(it->first) < 0 ? attributeMappings.erase(it) : std::next(it);
}

bool FdoDataImportConfig::needsConnectionCredentials(std::wstring& userName) const
{
    fdo::ServerConnection server;
    if (!sourceConnection(server) || (server.IsWebService() && server.user.empty()))
        return false;
    // Handed out even when the password is already known. For files and anonymous web services,
    // which returned above, the caller's text is left as it was.
    userName = server.user;
    return !fdo::ServerCredentials::Lookup(server);
}

// Tries the given login and takes it over only when it works: on a refusal or a cancel the
// connection string, the stored user and the remembered credentials stay as they were. A file
// source needs no login and succeeds at once.
bool FdoDataImportConfig::setConnectionCredentials(const std::wstring& userName, const std::wstring& password,
                                                   std::wstring* why, ServerWorker* worker)
{
    fdo::ServerConnection server;
    if (!sourceConnection(server))
        return true;
    server.user = userName;
    server.password = password;
    // Opening the source's database (the service) is the check: a login to
    // the server alone would accept a user who may not read this database.
    struct Probe {
        bool ok = false;
        std::wstring error;
    };
    // The result is shared with the lambda and is read only after the run has reported completion,
    // so a cancelled login never looks at a half-filled one.
    auto probe = std::make_shared<Probe>();
    ServerWorker own;
    if (!(worker ? *worker : own).run([probe, server](const std::atomic<bool>& abort) {
            const fdo::ServiceAbortScope scope(abort);
            fdo::DatabaseFdo database;
            probe->ok = database.ConnectServer(server, false);
            if (!probe->ok)
                probe->error = database.LastError();
        })) {
        if (why)
            *why = L"Logging in to the " + server.DescribeServer() + L" was cancelled.";
        return false;
    }
    if (!probe->ok) {
        if (why)
            *why = probe->error;
        return false;
    }
    // The password has to be remembered before it is cleared, and cleared before ToSource below
    // builds the connection string, so that it cannot end up in that text.
    fdo::ServerCredentials::Remember(server);
    server.password.clear();
    // A web service's connection string holds only its address and layer, so its user is kept in a
    // member of its own.
    if (server.IsWebService())
        serviceUser = userName;
    else
        connectionString = server.ToSource();
    return true;
}

// Runs the import as a whole or not at all. With keepExisting the new features are added beside
// those of an earlier run, otherwise they replace them. The extent and the counters are added to
// only after the commit, so a failed run leaves them as they were, and updated is not changed at
// all because features are only removed and inserted.
bool FdoDataImportConfig::import(BBox2d& extent, uint64_t& added, uint64_t& updated, uint64_t& removed,
                                 bool keepExisting, bool)
{
    // A server's table or a service's layer: every message names the
    // server or the address, and the table or layer.
    fdo::ServerConnection server;
    const bool fromServer = sourceConnection(server);
    const std::wstring described = fromServer ? server.Describe() : std::wstring();
    // Adds the server's description to messages that lack it, and leaves alone those that already
    // contain it, such as "The ... does not exist", so that it does not appear twice.
    const auto fail = [this, &described](const std::wstring& why) {
        return importFailed(described.empty() || why.find(described) != std::wstring::npos
                                ? why
                                : why + L" (" + described + L")");
    };
    Database* db = databaseToImportInto();
    if (!db)
        return false;
    CityObject target(db, targetClassName);
    if (targetClassName.empty() || !target.isValid())
        return fail(L"The feature class '" + targetClassName + L"' is not in the model.");
    const fdo::TableDef* targetDef = target.getTableDef();
    // This column carries the data source's guid. Without it a later import could not find the
    // features to replace.
    if (targetDef->IndexOf(CityObject::_DataSourceID()) < 0)
        return fail(L"The feature class '" + targetClassName + L"' cannot hold imported features.");

    // The source and its table. A server's or a service's read can be
    // cancelled while it waits on the server (the watch below).
    Progress progress(L"Importing " + name, 0, true, true);
    // The order of these declarations matters: locals are destroyed in reverse, so the watch,
    // which is given this source and asks the progress, goes before both.
    fdo::DatabaseFdo source;
    std::unique_ptr<fdo::DatabaseFdo::CancelWatch> cancelWatch;
    // Files have no watch, so this stays false for them, and their cancelling is noticed through
    // the progress at each row.
    const auto cancelled = [&cancelWatch] { return cancelWatch && cancelWatch->Cancelled(); };
    const std::wstring file = fromServer ? described : sourceFile();
    const std::wstring quoted = fromServer ? described : L"'" + file + L"'";
    if (fromServer) {
        // An anonymous web feature service needs no password.
        if (!fdo::ServerCredentials::Lookup(server) && !(server.IsWebService() && server.user.empty()))
            return fail(L"The password of the user '" + server.user + L"' on the " + server.DescribeServer()
                        + L" is not known: connect to the server again with Connect to Data Source.");
        if (!source.ConnectServer(server, true))
            return fail(source.LastError());
        cancelWatch = std::make_unique<fdo::DatabaseFdo::CancelWatch>(source, [&progress] { return progress.isCanceled(); });
    } else {
        if (file.empty())
            return fail(L"The data source names no file.");
        if (!source.Connect(file, nullptr, nullptr, false, true))
            return fail(source.LastError());
    }
    int table = -1;
    const std::wstring store = fromServer ? server.table : sourceDataStore();
    for (int i = 0; i < source.Count() && table < 0; ++i)
        if (store.empty() || source.GetTableDef(i)->Name() == store)
            table = i;
    if (table < 0)
        return fail(fromServer ? L"The " + described + L" does not exist." : quoted + L" has no table '" + store + L"'.");
    const std::shared_ptr<const fdo::TableDef> def = source.GetTableDef(table);
    // Replaces what initializeForUI may have read earlier, so that later checks work on the
    // columns the source has now. It stays even when the import fails further down.
    m_srcTable = def;
    m_srcNeedsCS = !source.GeometryColumn(table).empty() && source.CoordSysWkt(table).empty();

    // Coordinate systems: the file's, else the one chosen for the source.
    std::shared_ptr<SRSCoordSys> from;
    const std::string wkt = source.CoordSysWkt(table);
    if (!wkt.empty()) {
        // A system that the source declares but that cannot be created ends the import. It does
        // not fall back on the chosen one, which would put the features in the wrong place without
        // a word.
        from = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
        if (!from)
            return fail(L"The coordinate system of " + quoted + L" is not known.");
    } else {
        from = srcCS;
    }
    const std::shared_ptr<SRSCoordSys> to = db->GetCoordinateSystem();
    const std::wstring geometryColumn = source.GeometryColumn(table);
    std::shared_ptr<SRSTransform> transform;
    // A table without geometry needs no coordinate system. The transform then stays null, and it
    // is used only under the same test of the geometry column.
    if (!geometryColumn.empty()) {
        if (!from)
            return fail(L"The coordinate system of " + quoted
                        + L" is unknown: choose the coordinate system of the data source.");
        if (!to)
            return fail(L"The model has no coordinate system.");
        SRSTransform::Status status = SRSTransform::Status::Ok;
        transform = SRSTransform::Create(from.get(), to.get(), &status);
        if (!transform)
            return fail(L"The features of " + quoted + L" cannot be transformed from '" + from->GetName()
                        + L"' into the model's coordinate system '" + to->GetName() + L"'.");
    }
    srcCS = from;

    // Mappings or the custom script, checked before anything is written.
    const int idColumn = def->ColumnCount() > 0 ? 0 : -1;
    std::vector<FdoImportMapping> mappings;
    FdoImportScript script;
    const bool scripted = !customScript.empty();
    if (scripted) {
        std::wstring error;
        if (!script.compile(customScript, targetClassName, *def, idColumn, &error))
            return fail(error);
    }
    // With a script the loop runs over an empty map, so the mappings are neither compiled nor able
    // to stop the import.
    for (const auto& [attribute, expr] : scripted ? std::map<std::wstring, SrcExpr>() : attributeMappings) {
        if (expr.expression.empty())
            continue;
        const int column = targetDef->IndexOf(attribute);
        if (column < 0)
            return fail(L"The feature class '" + targetClassName + L"' has no attribute '" + attribute + L"'.");
        FdoImportMapping mapping;
        mapping.column = attribute;
        mapping.type = (*targetDef)[column].Type;
        std::wstring error;
        if (!mapping.expression.compile(expr.expression, *def, idColumn, &error))
            return fail(L"The mapping of '" + attribute + L"' is not valid: " + error);
        // Values in a unit become the model's unit of the attribute; an
        // attribute that keeps no unit takes them as they are.
        const UnitType unitType = db->GetSchemaInfo() ? db->GetSchemaInfo()->unitType(attribute) : UT_None;
        // The unit may come from a stored record as a plain integer, so its range is tested before
        // the converter sees it. A unit outside the range leaves the mapping without a conversion.
        if (unitType > UT_Dimensionless && expr.unit >= 0 && expr.unit < UOM_Dimensionless) {
            if (!fdoImportUnitFits(expr.unit, unitType))
                return fail(L"The mapping of '" + attribute + L"' is in "
                            + QString::fromUtf8(UnitConverter::UnitToEnglish(expr.unit)).toLower().toStdWString()
                            + L", which is no unit of that attribute.");
            mapping.from = expr.unit;
        }
        mapping.length = unitType == UT_Length;
        mapping.source = expr.expression;
        mappings.push_back(std::move(mapping));
    }

    // Object-valued source attributes (GeoJSON's nested objects) go into the
    // features' further attributes under their own names, unless a mapping
    // or the script sets those.
    const int extendedAt = targetDef->IndexOf(CityFeature::_ExtendedAttributes());
    // The further attributes are used only when the class has that column and it is registered as
    // JSON. Otherwise the list below stays empty, and object values reach the model only through a
    // mapping or the script.
    const bool extended = extendedAt >= 0 && (*targetDef)[extendedAt].JsonClassType == JsonRegister::StoredClass;
    std::vector<int> objectSources;
    for (int i = 0; extended && i < def->ColumnCount(); ++i)
        if ((*def)[i].JsonClassType == JsonRegister::StoredClass)
            objectSources.push_back(i);
    bool extendedMapped = false;
    for (const FdoImportMapping& mapping : mappings)
        extendedMapped = extendedMapped || mapping.column == CityFeature::_ExtendedAttributes();

    // Which features, and at which height: checked before anything is written.
    SrcExprEvaluator filter;
    if (!sourceFilter.empty()) {
        std::wstring error;
        if (!filter.compile(sourceFilter, *def, idColumn, &error))
            return fail(L"The filter of the source features is not valid: " + error);
    }
    SrcExprEvaluator elevation;
    // The drape mode counts only once it has been chosen and when there is geometry. Mode 1 drops
    // the heights, mode 2 takes them from the elevation expression, and other values leave them as
    // they come.
    const bool drape = drapeModeSet && !geometryColumn.empty();
    if (drape && drapeMode == 2) {
        std::wstring error;
        if (zExpression.empty())
            return fail(L"The elevation of the features is not given.");
        if (!elevation.compile(zExpression, *def, idColumn, &error))
            return fail(L"The elevation of the features is not valid: " + error);
    }
    // Into a terrain surface, the features' heights become a grid of nodes.
    const bool gridding = convertToGrid && db->GetClassType(targetClassName) == ClassType_TerrainSurface;
    // Written as a negation so that NaN is refused too. The lower bound also keeps the later
    // divisions by the grid size away from zero.
    if (gridding && !(gridSize >= 0.5 && gridSize <= 500.0))
        return fail(L"The grid size must lie between 0.5 and 500 m.");
    std::vector<Vec3d> gridPoints;
    // The model's extent before the import; a model without one clips nothing.
    const BBox2d modelExtent = clipToModelExtent ? ClassExtents::Of(db, db->GetAllClassIDs()) : BBox2d();

    // Taken before the transaction exists and so released after it: if the function leaves early,
    // the transaction's destructor still rolls back under the lock.
    std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
    DataImportTransaction transaction(db->WriterConnection());
    // The record table is ensured before the transaction opens, so a rollback of the import does
    // not take it away. Up to this point nothing has to be undone, which is why this failure calls
    // fail and not rollBack.
    if (!ensureRecordTable(*db) || !transaction.begin())
        return fail(L"The model cannot be written.");
    // Taken before markImported changes it. These values live in this object, where the database's
    // rollback does not reach, so rollBack puts them back itself; the imported flag is also needed
    // below as it was before this run.
    const StoredState stored = storedState();
    const bool storedImported = stored.imported;
    BBox2d touched;
    uint64_t inserted = 0;
    uint64_t deleted = 0;
    // The roads added, for the run's topology rebuild once they are stored.
    const ClassID targetClassID = db->GetClassID(targetClassName);
    std::vector<ClassFeatureID> addedRoads;
    // Ends the read, undoes the database, puts this object's state back, and only then reports. It
    // passes on the false from fail, so each step can return its result directly.
    const auto rollBack = [&](const std::wstring& why) {
        source.EndRead();
        transaction.rollback();
        restoreStoredState(stored);
        return fail(why);
    };

    // The record first: it gives the guid the features carry.
    markImported();
    if (!save(false))
        return rollBack(L"The data source could not be stored in the model.");
    const fdo::Expression mine = CityObject::CreateFilterByDataSourceID(guid());
    // Only a source that was imported before has features to replace. The removal is part of the
    // transaction, so a failure later in the run brings the old features back.
    if (!keepExisting && storedImported) {
        touched.extend(target.queryExtent(mine));
        // The extent above and this count have to be taken before the removal, because afterwards
        // the filter finds nothing. A negative count is treated as a failed query.
        const int64_t before = target.queryCount(mine);
        if (before < 0 || !target.remove(mine))
            return rollBack(L"The features imported before could not be removed.");
        deleted = static_cast<uint64_t>(before);
    }

    progress.updateTotalValue(source.RowCount(table));
    // Counting the rows can already fail on a server. A cancel is let through here, so that the
    // next check reports it as a cancel and not as a read error.
    if (fromServer && !source.LastError().empty() && !cancelled())
        return rollBack(L"The " + described + L" cannot be read: " + source.LastError());
    if (!source.BeginRead(table) || cancelled())
        return rollBack(cancelled()                  ? L"The import was cancelled."
                        : source.LastError().empty() ? quoted + L" cannot be read."
                                                     : source.LastError());
    fdo::Row row(def);
    int64_t number = 0;
    while (source.ReadNext(row)) {
        // Counts source rows from 1, including those the filter or the clipping leaves out, so the
        // number in a message is the row's place in the source table.
        ++number;
        if (!progress.incValue())
            return rollBack(L"The import was cancelled.");
        if (!sourceFilter.empty() && !filter.evaluate(row).AsBool())
            continue;
        // One object serves each row in turn. Without this an attribute that the current row does
        // not set would keep the value of the row before.
        target.clearPending();
        target.set(CityObject::_DataSourceID(), guid());
        if (!geometryColumn.empty()) {
            const fdo::Value& blob = row.Get(geometryColumn);
            // A row without geometry skips the checks, the clipping and the draping, and goes on
            // to have its attributes stored.
            if (!blob.IsNull()) {
                const QByteArray bytes = blob.AsBlob();
                GeometryBuffer geometry;
                std::string why;
                if (!geometry.LoadFromDaz(bytes.constData(), static_cast<size_t>(bytes.size()), &why))
                    return rollBack(L"The geometry of feature " + std::to_wstring(number) + L" cannot be read: "
                                    + QString::fromStdString(why).toStdWString());
                const auto outOfReach = [&] {
                    return rollBack(L"The geometry of feature " + std::to_wstring(number) + L" in '" + geometryColumn
                                    + L"' has a coordinate that is not finite or lies beyond " + fdoImportReachText()
                                    + L", far outside any model: nothing was imported.");
                };
                // Tested on the source's own coordinates first, so that the transform is not fed
                // infinities or values like 1e308.
                if (!fdoImportWithinReach(geometry))
                    return outOfReach();
                // Imported all the same; the user is warned afterwards.
                if (!hasInvalidPoints() && fdoImportOutsideGeographicRange(*from, geometry.GetBBox2d()))
                    setHasInvalidPoints(true);
                if (!transform->Transform(geometry))
                    return rollBack(L"The geometry of feature " + std::to_wstring(number)
                                    + L" cannot be transformed into the model's coordinate system.");
                // Tested again because a projection can turn a finite coordinate into an infinite
                // or far-off one.
                if (!fdoImportWithinReach(geometry))
                    return outOfReach();
                // The extent was measured before the earlier run's features were removed, so on a
                // repeated import it still includes them. A feature wholly outside is skipped
                // without a message and is not counted.
                if (!modelExtent.isEmpty() && !modelExtent.intersects(geometry.GetBBox2d()))
                    continue;
                // A feature crossing the extent keeps only its part inside.
                if (!modelExtent.isEmpty() && !modelExtent.contains(geometry.GetBBox2d())) {
                    GeometryBuffer inside(static_cast<int>(geometry.point_count()),
                                          geometry.Is3D() ? GeometryBuffer::Dim_XYZ : GeometryBuffer::Dim_XY, false);
                    if (!ClipGeometryToBox(geometry, modelExtent, inside))
                        return rollBack(L"The geometry of feature " + std::to_wstring(number)
                                        + L" cannot be clipped to the model's extent.");
                    // Overlapping boxes do not mean that the shape itself comes inside. A line
                    // from (0, 10) to (10, 0) has a box that meets an extent from (0, 0) to (4,
                    // 4), but x + y is 10 along the line and at most 8 in the extent, so nothing
                    // is left.
                    if (inside.point_count() == 0)
                        continue;
                    geometry = inside;
                }
                // Runs after the clipping, so that it judges the contours which are really kept.
                if (convertClosedPolylines)
                    fdoImportCloseLines(geometry);
                // Draped features are drawn on the ground: they keep no height of their own.
                if (drape && drapeMode == 1)
                    geometry.To2D();
                if (drape && drapeMode == 2) {
                    const fdo::Value z = elevation.evaluate(row);
                    fdo::Value height;
                    if (!fdoImportConvert(z, fdo::DataType_Double, height) || height.IsNull()
                        || !std::isfinite(height.AsReal()))
                        return rollBack(L"The elevation '" + z.AsString() + L"' of feature " + std::to_wstring(number)
                                        + L" is not a number.");
                    // The reach tests above saw the heights the geometry came with, so the
                    // evaluated one needs its own.
                    if (!IsWithinModelReach(height.AsReal()))
                        return rollBack(L"The elevation '" + z.AsString() + L"' of feature " + std::to_wstring(number)
                                        + L" lies beyond " + fdoImportReachText() + L" m, far outside any model.");
                    geometry.To3D(height.AsReal());
                }
                if (gridding) {
                    // Lines (contours) are sampled every half cell, so that no node lies
                    // between two far vertices with nothing near it.
                    const bool lines = geometry.geom_type() != GeometryBuffer::GT_Point
                                       && geometry.geom_type() != GeometryBuffer::GT_MultiPoint;
                    // Geometry without heights adds no points. That includes features flattened by
                    // drape mode 1 just above.
                    for (int c = 0; geometry.Is3D() && c < geometry.cntr_count(); ++c)
                        for (size_t p = geometry.cntr_start(c); p < geometry.cntr_start(c) + geometry.cntr_size(c); ++p) {
                            const Vec3d a = geometry.GetPoint(p);
                            if (!std::isfinite(a.z))
                                continue;
                            gridPoints.push_back(a);
                            // Points stand alone, and the last vertex of a contour has no segment
                            // after it, so neither is sampled further.
                            if (!lines || p + 1 >= geometry.cntr_start(c) + geometry.cntr_size(c))
                                continue;
                            const Vec3d b = geometry.GetPoint(p + 1);
                            // With a grid size of 10 a 23 m segment gives ceil(23 / 5) = 5 steps,
                            // so four points are added 4.6 m apart, their heights running evenly
                            // between the ends. The cap keeps the number within an int, and two
                            // equal vertices give 0 steps and add nothing.
                            const int steps = int(std::min(1e6, std::ceil(std::hypot(b.x - a.x, b.y - a.y) / (gridSize / 2))));
                            for (int k = 1; std::isfinite(b.z) && k < steps; ++k)
                                gridPoints.push_back(a + (b - a) * (double(k) / steps));
                        }
                    // The feature itself is not stored: it only contributes points, and the
                    // attributes of its row are not evaluated. The nodes are written after the
                    // read has ended.
                    continue;
                }
                target.setGeometryBuffer(geometry);
            }
        }
        bool scriptSetExtended = false;
        if (scripted) {
            std::vector<std::pair<std::wstring, fdo::Value>> values;
            std::wstring error;
            if (!script.run(row, values, &error))
                return rollBack(L"Feature " + std::to_wstring(number) + L": " + error);
            for (const auto& [attribute, value] : values) {
                const int column = targetDef->IndexOf(attribute);
                // The record's own columns stay the import's.
                if (column < 0 || attribute == CityObject::_DataSourceID() || attribute == DatabaseTable::_ID()
                    || attribute == DatabaseTable::_Guid() || (*targetDef)[column].Type == fdo::DataType_BLOB)
                    return rollBack(L"The import script sets '" + attribute + L"', which the feature class '"
                                    + targetClassName + L"' does not let it set.");
                // This name hides the StoredState of the same name for the rest of the loop body.
                // The rollBack lambda captured the outer one and is not affected.
                fdo::Value stored;
                if (!fdoImportConvert(value, (*targetDef)[column].Type, stored)
                    || (extended && column == extendedAt && !fdoImportIsObjectText(stored)))
                    return rollBack(L"The value '" + value.AsString() + L"' of feature " + std::to_wstring(number)
                                    + L" cannot be stored in '" + attribute + L"'.");
                // A script's values are taken to be in the model's units already, and getScript
                // writes the conversion into the text for that reason. The unit type only decides
                // whether the limit for lengths applies.
                const UnitType unitType = db->GetSchemaInfo() ? db->GetSchemaInfo()->unitType(attribute) : UT_None;
                const std::wstring refused = fdoImportRefusedNumber(stored, unitType == UT_Length, attribute);
                if (!refused.empty())
                    return rollBack(L"The value '" + value.AsString() + L"' of feature " + std::to_wstring(number)
                                    + L" for '" + attribute + L"' " + refused + L": nothing was imported.");
                target.set(attribute, stored);
                // Setting the column to null counts as well, so a script can keep the source's
                // object values out of it.
                scriptSetExtended = scriptSetExtended || column == extendedAt;
            }
        }
        for (const FdoImportMapping& mapping : mappings) {
            const fdo::Value evaluated = mapping.expression.evaluate(row);
            // The unit is converted before the value is fitted to the column. A value of 10 in
            // feet for an integer column becomes 3.048 and is stored as 3; rounding first would
            // turn 10.4 feet into 10 and lose the rest.
            const fdo::Value value =
                mapping.from == UOM_None || evaluated.IsNull() ? evaluated : fdoImportInModelUnit(evaluated, mapping.from);
            fdo::Value stored;
            if (!fdoImportConvert(value, mapping.type, stored)
                || (extended && mapping.column == CityFeature::_ExtendedAttributes() && !fdoImportIsObjectText(stored)))
                return rollBack(L"The value '" + value.AsString() + L"' of feature " + std::to_wstring(number)
                                + L" cannot be stored in '" + mapping.column + L"'.");
            const std::wstring refused = fdoImportRefusedNumber(stored, mapping.length, mapping.column);
            if (!refused.empty())
                return rollBack(L"The value '" + value.AsString() + L"' of feature " + std::to_wstring(number)
                                + L" for '" + mapping.column + L"' (from " + mapping.source + L") " + refused
                                + L": nothing was imported.");
            target.set(mapping.column, stored);
        }
        if (!objectSources.empty() && !extendedMapped && !scriptSetExtended) {
            Dom attributes = Dom::Object();
            for (int i : objectSources) {
                const fdo::Value& text = row.Get(i);
                bool ok = false;
                const Dom value = text.IsNull() ? Dom() : Dom::FromJson(text.AsUtf8(), &ok);
                // Plain values and text that does not parse are passed over without an error,
                // since these attributes come along unasked and should not stop the import.
                if (ok && (value.isObject() || value.isArray()))
                    attributes[QString::fromStdWString((*def)[i].Name).toStdString()] = value;
            }
            // Without a usable object the column is left unset and no empty object is written.
            if (!attributes.objects().empty())
                target.set(CityFeature::_ExtendedAttributes(), fdo::Value(attributes.ToJson()));
        }
        const int64_t featureID = target.insert();
        if (featureID < 0)
            return rollBack(L"Feature " + std::to_wstring(number) + L" could not be written into the model.");
        touched.extend(target.getExtent());
        ++inserted;
        // The ids are only collected here and handed to the updater after the commit, so that it
        // is never told of roads which a rollback has taken away again.
        if (topologyUpdater())
            addedRoads.emplace_back(targetClassID, featureID);
    }
    // A read that stopped before the end (a service's failed page) imports nothing.
    if (cancelled())
        return rollBack(L"The import was cancelled.");
    // ReadNext ends the loop in the same way at the last row and on an error, so only the error
    // text tells them apart. The cancel is asked about first, so that it is not reported as a
    // failed read.
    if (!source.LastError().empty())
        return rollBack((fromServer ? L"The " + described : quoted) + L" cannot be read: " + source.LastError());
    source.EndRead();
    if (gridding) {
        std::vector<Vec3d> nodes;
        // Happens when the features came without heights, when drape mode 1 removed them, or when
        // the filter or the clipping left no feature over.
        if (gridPoints.empty())
            return rollBack(L"The features of " + quoted + L" have no heights to make a grid of.");
        if (!fdoImportGrid(gridPoints, gridSize, 4000000, nodes))
            return rollBack(L"A grid of " + std::to_wstring(gridSize) + L" m over the features would have more than 4,000,000 nodes.");
        // The height always goes into the node's geometry, and also into this attribute when the
        // class has one.
        const bool elevationColumn = targetDef->IndexOf(L"Elevation") >= 0;
        for (const Vec3d& node : nodes) {
            target.clearPending();
            target.set(CityObject::_DataSourceID(), guid());
            GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
            point.SetGeometryType(GeometryBuffer::GT_Point);
            point.MoveTo(node);
            target.setGeometryBuffer(point);
            if (elevationColumn)
                target.set(L"Elevation", fdo::Value(node.z));
            if (target.insert() < 0)
                return rollBack(L"A grid node could not be written into the model.");
            touched.extend(Vec2d(node.x, node.y));
            // For a grid the count is that of the nodes written, not of the source features they
            // were made from.
            ++inserted;
        }
    }
    // A failed commit leaves the transaction marked as open, so rollBack can still undo it.
    if (!transaction.commit())
        return rollBack(L"The model cannot be written.");
    // Added to what the caller passed in, not assigned, so one set of totals can run over several
    // imports.
    extent.extend(touched);
    added += inserted;
    removed += deleted;
    (void)updated;
    // The updater keeps only the kinds of feature whose topology it builds.
    for (const ClassFeatureID& id : addedRoads)
        topologyUpdater()->addFeature(id);
    return true;
}

} // namespace api
} // namespace kvon
