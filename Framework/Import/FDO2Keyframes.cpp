/*
 * Reads camera keyframes from the point features in the first table of a file. The mapping
 * expressions are compiled before the first row is read, and each usable row then gives a
 * geocentric position, a name, angles, timing and a pause. The new keyframes are appended to the
 * caller's list and finally sorted by the order expression, while those already in the list keep
 * their places. A file that cannot be opened or has no table changes nothing, and a mapping that
 * does not parse throws.
 */
#include "FDO2Keyframes.h"

#include <Oriv_CoreAPI/SrcExprEvaluator.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Exception.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <optional>

namespace kvon {

namespace {

// Each mapping is an expression over the file's attributes, in the language
// of the import mappings (arithmetic, text joins, comparisons, parentheses).
class KeyframeExpression {
public:
    // Throws instead of leaving a half-made object, so an existing KeyframeExpression can be
    // evaluated.
    KeyframeExpression(const std::wstring& text, const fdo::TableDef& def, int idColumn)
    {
        std::wstring error;
        if (!m_evaluator.compile(text, def, idColumn, &error))
            throw Exception(L"Error: Failed to parse expression\nExpression: " + text);
    }

    fdo::Value evaluate(const fdo::Row& row) const { return m_evaluator.evaluate(row); }

private:
    api::SrcExprEvaluator m_evaluator;
};

// A number, or nothing for an empty or null value.
std::optional<double> keyframeNumber(const KeyframeExpression& e, const fdo::Row& row)
{
    const fdo::Value value = e.evaluate(row);
    if (value.IsNull())
        return std::nullopt;
    return value.AsReal();
}

} // namespace

void FDO2Keyframes::LoadKeyframes(std::vector<FDOKeyframe>& keyframes, const UserConfig& config)
{
    fdo::DatabaseFdo db;
    if (!db.Connect(config.fileName, nullptr, nullptr, false, true) || db.Count() == 0)
        return;
    const int table = 0;
    const std::shared_ptr<const fdo::TableDef> def = db.GetTableDef(table);
    const std::wstring identity = db.IdentityColumn(table);
    // -1 tells the evaluator that the table has no identity column.
    const int idColumn = identity.empty() ? -1 : def->IndexOf(identity);
    const KeyframeExpression name(config.nameExpression, *def, idColumn);
    const KeyframeExpression order(config.orderExpression, *def, idColumn);
    const KeyframeExpression tilt(config.tiltExpression, *def, idColumn);
    const KeyframeExpression rotation(config.rotationExpression, *def, idColumn);
    const KeyframeExpression timing(config.timingExpression, *def, idColumn);
    const KeyframeExpression pause(config.pauseExpression, *def, idColumn);
    // Height is the one optional mapping: without text it is neither compiled nor evaluated, and
    // no failure is logged for it.
    std::optional<KeyframeExpression> height;
    if (!config.heightExpression.empty())
        height.emplace(config.heightExpression, *def, idColumn);

    const std::wstring geometryColumn = db.GeometryColumn(table);
    // A coordinate system from the configuration takes precedence over the one in the file. With
    // neither, no transform is made and the coordinates are used as longitude and latitude as they
    // stand.
    std::shared_ptr<SRSCoordSys> source = config.coordSys;
    if (!source && !geometryColumn.empty()) {
        const std::string wkt = db.CoordSysWkt(table);
        if (!wkt.empty())
            source = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
    }
    const std::shared_ptr<SRSTransform> toLL84 = source ? SRSTransform::Create(source, SRSCoordSys::LL84()) : nullptr;
    // A duration is not a speed and is left alone, as is a speed whose unit is not valid.
    const bool convertSpeed = !config.isDuration && UnitConverter::IsValidUnit(UT_Speed, config.speedUnit);

    // Marks where the new keyframes start; the indexes in ordering count from here.
    const size_t first = keyframes.size();
    std::vector<std::pair<int32_t, size_t>> ordering;
    Progress progress(L"Retrieving extent from file...", db.RowCount(table));
    fdo::Row row;
    db.BeginRead(table);
    while (db.ReadNext(row)) {
        const int64_t id = row.Get(identity).IsNull() ? 0 : row.Get(identity).AsInt64();
        // Stopping leaves the loop but not the method: the keyframes read so far are still sorted
        // and kept.
        if (!progress.updateValue(id))
            break;
        if (geometryColumn.empty())
            continue;
        const QByteArray blob = row.Get(geometryColumn).AsBlob();
        GeometryBuffer geometry(8, 0, true);
        // The point count is checked before GetPoint(0) is called. Of a multi-point only the first
        // point is used; lines and areas are skipped.
        if (blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), size_t(blob.size())) || geometry.point_count() == 0
            || (geometry.geom_type() != GeometryBuffer::GT_Point && geometry.geom_type() != GeometryBuffer::GT_MultiPoint))
            continue;
        const Vec3d p = geometry.GetPoint(0);
        Vec3d point(p.x, p.y, geometry.Is3D() && config.addGeometryZ ? p.z : 0.0);
        if (toLL84)
            toLL84->Transform(point);
        if (height) {
            // Added after the transform, so the expression's value is not itself transformed. A z
            // of 12 at this stage and a height of 5 give 17; without addGeometryZ the sum starts
            // from the transformed 0.
            if (const std::optional<double> z = keyframeNumber(*height, row))
                point.z += *z;
            else
                KVON_LOG(Log::Error, L"Failed to evaluate Z expression.");
        }
        // Has to be last: afterwards z is a geocentric coordinate and no longer a height.
        GlobeMath::LL2Geocentric(point);

        FDOKeyframe keyframe;
        keyframe.position = point;
        const fdo::Value named = name.evaluate(row);
        if (!named.IsNull() && !named.AsString().empty()) {
            keyframe.name = QString::fromStdWString(named.AsString()).toStdString();
        } else {
            // Uses the row's identity, not its place in the path: identity 7 gives "Keyframe #7"
            // before translation.
            keyframe.name = QCoreApplication::translate("kvon::FDO2Keyframes", "Keyframe #%1").arg(id).toStdString();
            KVON_LOG(Log::Error, L"Failed to evaluate keyframe name expression - using auto-generated name instead: "
                                     << QString::fromStdString(keyframe.name).toStdWString());
        }
        const fdo::Value ordered = order.evaluate(row);
        // A missing order counts as 0, after negative values and before positive ones. The casts
        // keep the low 32 bits, so 4294967298 sorts as 2. The index is taken before push_back()
        // and so is that of the keyframe being built.
        ordering.emplace_back(ordered.IsNull() ? 0 : static_cast<int32_t>(static_cast<uint32_t>(ordered.AsInt64())),
                              keyframes.size() - first);
        // A field without a value keeps its zero.
        const auto take = [&row](const KeyframeExpression& e, double& field, const wchar_t* failure) {
            if (const std::optional<double> v = keyframeNumber(e, row))
                field = *v;
            else
                KVON_LOG(Log::Error, failure);
        };
        take(rotation, keyframe.rotation, L"Failed to evaluate rotation angle.");
        take(tilt, keyframe.tilt, L"Failed to evaluate tilt angle.");
        keyframe.isDuration = config.isDuration;
        take(timing, keyframe.speedOrDuration, L"Failed to evaluate path speed or duration.");
        // Follows the evaluation, because it converts the field in place: 36 km/h becomes 10 m/s.
        if (convertSpeed)
            keyframe.speedOrDuration = UnitConverter::UnitToUnit(config.speedUnit, UOM_MeterPerSecond,
                                                                 keyframe.speedOrDuration);
        take(pause, keyframe.pause, L"Failed to evaluate pause time");
        keyframes.push_back(std::move(keyframe));
    }
    db.EndRead();

    // Equal order values keep the reading order.
    std::stable_sort(ordering.begin(), ordering.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The copy is needed because writing in place would overwrite keyframes not yet moved. Orders
    // 30, 10, 20 sort to the indexes 1, 2, 0; if the list already held two keyframes, these go to
    // places 2, 3 and 4.
    const std::vector<FDOKeyframe> read(keyframes.begin() + std::ptrdiff_t(first), keyframes.end());
    for (size_t i = 0; i < ordering.size(); ++i)
        keyframes[first + i] = read[ordering[i].second];
}

} // namespace kvon
