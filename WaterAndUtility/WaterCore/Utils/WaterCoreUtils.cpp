#include "WaterCoreUtils.h"

#include <WaterAndUtility/WaterCore/Settings/DrainageAnalysisSettings.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>
#include <WaterAndUtility/WaterCore/Watershed/CurveNumberTable.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <ctime>

namespace kvon {

namespace {

// The marker of a folder, trailing separators dropped from its name.
QString folderMarkerPath(const std::wstring& path)
{
    QString folder = QString::fromStdWString(path);
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const int cut = std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    const QString name = cut < 0 ? folder : folder.mid(cut + 1);
    return QDir(folder).filePath(QStringLiteral(".") + name + QStringLiteral(".json"));
}

} // namespace

bool DrainageUtils::CheckCreateDirectory(const std::wstring& path)
{
    if (File::IsDir(path))
        return true;
    if (!File::CheckCreateDirectory(path))
        return false;
    // Written as the library writes its JSON (tab, CR LF); the folder is
    // there whether or not its stamp could be written.
    Dom created;
    created["CreatedTime"] = Dom(QDateTime::currentDateTime().toString(Qt::ISODate).toStdString());
    DomWriterJson::ToFilename(folderMarkerPath(path).toStdWString(), created);
    return true;
}

std::wstring DrainageUtils::GetDirectoryCreatedTime(const std::wstring& path, const std::wstring& format)
{
    if (!File::IsDir(path))
        return {};
    QFile marker(folderMarkerPath(path));
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    const QString text = QJsonDocument::fromJson(marker.readAll()).object().value(QStringLiteral("CreatedTime")).toString();
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (text.isEmpty() || !when.isValid())
        return {};
    const std::time_t seconds = std::time_t(when.toSecsSinceEpoch());
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    char buffer[256];
    const size_t length =
        std::strftime(buffer, sizeof buffer, QString::fromStdWString(format).toLocal8Bit().constData(), &local);
    return QString::fromLocal8Bit(buffer, int(length)).toStdWString();
}

bool DrainageUtils::CreateOutlet(const api::CoreModel* model, const Vec3d& geocentric, const std::wstring& styleName,
                                 std::map<ClassID, std::vector<BBox2d>>& changedAreas)
{
    if (!model || styleName.empty())
        return false;
    const Database* db = model->Db();
    const auto toModel = db && db->GetCoordinateSystem()
        ? SRSTransform::Create(SRSCoordSys::LL84(), db->GetCoordinateSystem())
        : nullptr;
    Vec3d point = geocentric;
    GlobeMath::Geocentric2LL(point);
    if (!toModel || !toModel->Transform(point)) {
        KVON_LOG(Log::Error, "Outlet: Failed to perform cs transformation to db cs.");
        return false;
    }
    return DataExchangeUtils::CreateOutletsFromPoints(model, {point}, styleName,
                                                      DrainageAnalysisSettings::Instance()->getPointPinScale(),
                                                      changedAreas, nullptr);
}

bool DrainageUtils::FindIntersectedAsset(const Database* db, const ClassFeatureID& polygon, ClassID classID,
                                         std::vector<ClassFeatureID>& found)
{
    if (!db || classID == -1 || !polygon.isValid() || db->GetDBClassName(polygon.classID).empty()
        || db->GetDBClassName(classID).empty())
        return false;
    CityObject feature(db, polygon.classID);
    GeometryBuffer geometry;
    if (!feature.isValid() || !feature.queryID(polygon.featureID) || !feature.getGeometryBuffer(geometry))
        return false;
    feature.endQuery();
    if (geometry.geom_type() != GeometryBuffer::GT_Polygon || geometry.point_count() <= 2)
        return false;
    found.clear();
    CityObject candidates(db, classID);
    if (!candidates.isValid())
        return true;
    for (const int64_t id : candidates.queryIDs(CityObject::CreateFilter(DatabaseTable::_Geometry(), geometry, 4)))
        found.emplace_back(classID, id);
    return true;
}

namespace {

bool findIntersectedOfType(const Database* db, const ClassFeatureID& polygon, ClassType type,
                           std::vector<ClassFeatureID>& found)
{
    if (!db)
        return false;
    for (const ClassID classID : db->GetClassIDs(type)) {
        std::vector<ClassFeatureID> ofClass;
        if (DrainageUtils::FindIntersectedAsset(db, polygon, classID, ofClass))
            found.insert(found.end(), ofClass.begin(), ofClass.end());
    }
    return true;
}

// The watershed's pieces within each feature of `type` meeting it, under
// the feature's code (`nullCode` when null).
bool collectWatershedPolygons(const Database* db, const ClassFeatureID& watershed, ClassType type,
                              const std::wstring& codeColumn, int nullCode, DrainageUtils::PolygonMap& polygons,
                              LocalCS& cs)
{
    using Local = ModelCore::ModelWater::DrainageUtils;
    if (!db || !watershed.isValid())
        return false;
    CityObject shed(db, watershed.classID);
    GeometryBuffer shedGeometry;
    if (!shed.isValid() || !shed.queryID(watershed.featureID))
        return false;
    shed.getGeometryBuffer(shedGeometry);
    shed.endQuery();
    const PlanPolygon outline = Local::GetLocalPolygon(db, shedGeometry, cs);
    std::vector<ClassFeatureID> meeting;
    findIntersectedOfType(db, watershed, type, meeting);
    for (const ClassFeatureID& id : meeting) {
        CityObject piece(db, id.classID);
        GeometryBuffer geometry;
        if (!piece.isValid() || !piece.queryID(id.featureID))
            continue;
        piece.getGeometryBuffer(geometry);
        const int code = piece.isNull(codeColumn) ? nullCode : static_cast<int>(piece.get(codeColumn).AsInt64());
        piece.endQuery();
        PlanPolygonSet cut =
            clipPolygon(PolygonClip_Intersection, outline, Local::GetLocalPolygon(db, geometry, cs), false);
        if (cut.empty())
            continue;
        PlanPolygonSet& list = polygons[code];
        list.insert(list.end(), cut.begin(), cut.end());
    }
    return true;
}

} // namespace

bool DrainageUtils::FindIntersectedLandUse(const Database* db, const ClassFeatureID& polygon,
                                           std::vector<ClassFeatureID>& found)
{
    return findIntersectedOfType(db, polygon, ClassType_LandUse, found);
}

bool DrainageUtils::FindIntersectedSoil(const Database* db, const ClassFeatureID& polygon,
                                        std::vector<ClassFeatureID>& found)
{
    return findIntersectedOfType(db, polygon, ClassType_Soil, found);
}

bool DrainageUtils::CollectLandUsePolygons(const Database* db, const ClassFeatureID& watershed, PolygonMap& polygons,
                                           LocalCS& cs)
{
    return collectWatershedPolygons(db, watershed, ClassType_LandUse, WatershedColumns::_LandUseCode(), 13,
                                    polygons, cs);
}

bool DrainageUtils::CollectSoilPolygons(const Database* db, const ClassFeatureID& watershed, PolygonMap& polygons,
                                        LocalCS& cs)
{
    return collectWatershedPolygons(db, watershed, ClassType_Soil, WatershedColumns::_SoilCode(), 67, polygons, cs);
}

int DrainageUtils::GetCurveNumber(const api::CoreModel* model, int landUseCode, char soilCode)
{
    const auto table = CurveNumberTable::Open(model);
    return table ? table->curveNumber(landUseCode, static_cast<unsigned char>(soilCode)) : -1;
}

bool DrainageUtils::IsValidCurveNumber(const api::CoreModel* model, int curveNumber)
{
    const auto table = CurveNumberTable::Open(model);
    return table && table->hasCurveNumber(curveNumber);
}

bool DrainageUtils::GetDesignRoadStyleName(const Database* db, const ClassFeatureID& road, std::wstring& styleName)
{
    TransportationModelUtilities::DefaultRoadProperties properties;
    if (db && TransportationModelUtilities::GetDefaultRoadProperties(db, road, properties) && properties.isDesignRoad
        && !properties.styleName.empty()) {
        styleName = properties.styleName;
        return true;
    }
    KVON_LOG(Log::Error, "Failed to get the style from the road.");
    return false;
}

Vec2d DrainageUtils::GetModelLocationInLL84(const api::CoreModel* model)
{
    const Database* db = model ? model->Db() : nullptr;
    const auto cs = db ? db->GetCoordinateSystem() : nullptr;
    const auto ll84 = SRSCoordSys::LL84();
    if (!cs || !ll84)
        return Vec2d(0.0, 0.0);
    const BBox2d extent = model->getExtent();
    Vec2d centre((extent.min.x + extent.max.x) / 2.0, (extent.min.y + extent.max.y) / 2.0);
    if (cs->IsEquivalent(*ll84))
        return centre;
    const auto toLL = SRSTransform::Create(cs, ll84);
    return toLL && toLL->Transform(centre) ? centre : Vec2d(0.0, 0.0);
}

bool DrainageUtils::IsDrainageComponent(const Database* db, const ClassFeatureID& feature)
{
    if (!db || !feature.isValid())
        return false;
    const ClassType type = db->GetClassType(feature.classID);
    if (type == ClassType_DrainageEndStructure)
        return true;
    if (type != ClassType_Pipeline && type != ClassType_PipeConnector)
        return false;
    CityObject row(db, feature.classID);
    if (!row.isValid() || !row.queryID(feature.featureID))
        return false;
    const std::wstring& column = DrainageConnectorColumns::_UtilityType();
    const bool drainage = !row.isNull(column) && row.get(column).AsString() == L"1";
    row.endQuery();
    return drainage;
}

} // namespace kvon
