#include "InletDataHelper.h"

#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>

#include <QString>

#include <array>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace kvon {

namespace {

// (content library, family, size, unit culture).
using InletDataKey = std::tuple<std::wstring, std::wstring, std::wstring, int>;

// Shared by every helper; analyses may read inlets from worker threads.
// A part's surface-structure reference points, P1..P5.
using RefPoints = std::array<Vec3d, 5>;

struct InletDataCache {
    std::mutex mutex;
    std::map<InletDataKey, InletData> entries;
    // (content library, family, size): the points its geometry gives.
    std::map<std::tuple<std::wstring, std::string, std::string>, RefPoints> refPoints;
    // (content library, unit culture): the drainage catalogues as read once,
    // which takes the larger part of a second per read.
    std::map<std::pair<std::wstring, int>, std::shared_ptr<DrainageContentManager>> contents;
    signals::connection closing;
};

InletDataCache& inletDataCache()
{
    static InletDataCache cache;
    static std::once_flag connected;
    std::call_once(connected, [] {
        // A reopened or replaced model may hold other parts under the same ids.
        cache.closing = ApplicationContextDrainage::GetInstance()->documentClosing.connect(
            [](api::CoreModel* model) { InletDataHelper::clearCache(model); });
    });
    return cache;
}

std::wstring libraryOf(const Database* db)
{
    return db ? db->FilesPath() : std::wstring();
}

std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

bool readPoint(const Dom& value, Vec3d& point, bool numbersOnly = false)
{
    point = Vec3d();
    if (!value.isArray() || value.size() != 3)
        return false;
    if (numbersOnly && !(value[0].isNumber() && value[1].isNumber() && value[2].isNumber()))
        return false;
    point.x = value[0].asDouble(0.0);
    point.y = value[1].asDouble(0.0);
    point.z = value[2].asDouble(0.0);
    return true;
}

bool readInletPartDataUncached(api::CoreModel* model, UnitCulture culture, const std::wstring& familyId,
                               const std::wstring& sizeId, InletData& data);

} // namespace

InletDataHelper::InletDataHelper(api::CoreModel* model) : m_model(model), m_db(model ? model->Db() : nullptr)
{
    inletDataCache(); // listen for model close from the first helper on
}

InletDataHelper::~InletDataHelper() = default;

void InletDataHelper::getInletData(const ClassFeatureID& inlet, InletData& data) const
{
    if (!m_db || inlet.classID == -1 || inlet.featureID == -1)
        return;
    const auto feature = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IDrainageConnectorModelInfo>(
        ModelCore::CacheManager::GenerateContext(m_db), inlet);
    if (!feature)
        return;
    getInletDataByPart(feature->getPartFamilyName(), feature->getPartSizeId(), data);
}

void InletDataHelper::getInletDataByPart(const std::wstring& familyId, const std::wstring& sizeId,
                                         InletData& data) const
{
    if (!m_db || sizeId.empty())
        return;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!services)
        return;
    const UnitCulture culture = services->unitCulture();
    InletData read = data;
    bool ok = readInletPartData(m_model, culture, familyId, sizeId, read);
    if (!ok && readInletPartData(m_model, culture == UC_Metric ? UC_Imperial : UC_Metric, familyId, sizeId, read)) {
        // The other unit's twin stands in for this culture next time too.
        InletDataCache& cache = inletDataCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.entries.emplace(InletDataKey(libraryOf(m_db), familyId, sizeId, static_cast<int>(culture)), read);
    }
    data = read;
}

bool readInletPartData(api::CoreModel* model, UnitCulture culture, const std::wstring& familyId,
                       const std::wstring& sizeId, InletData& data)
{
    if (!model || sizeId.empty() || !model->Db())
        return false;
    // Each read generates the part's geometry: a spacing or sag analysis
    // reads the same few sizes many times.
    const InletDataKey key(libraryOf(model->Db()), familyId, sizeId, static_cast<int>(culture));
    InletDataCache& cache = inletDataCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        const auto found = cache.entries.find(key);
        if (found != cache.entries.end()) {
            data = found->second;
            return true;
        }
    }
    // Read outside the lock: the geometry may take a generator round trip.
    InletData read = data;
    if (!readInletPartDataUncached(model, culture, familyId, sizeId, read)) {
        data = read;
        return false;
    }
    data = read;
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.entries.emplace(key, read);
    return true;
}

void InletDataHelper::clearCache(const api::CoreModel* model)
{
    InletDataCache& cache = inletDataCache();
    const std::wstring library = model ? libraryOf(model->Db()) : std::wstring();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!model) {
        cache.entries.clear();
        cache.refPoints.clear();
        cache.contents.clear();
        return;
    }
    for (auto it = cache.contents.begin(); it != cache.contents.end();)
        it = it->first.first == library ? cache.contents.erase(it) : std::next(it);
    for (auto it = cache.entries.begin(); it != cache.entries.end();)
        it = std::get<0>(it->first) == library ? cache.entries.erase(it) : std::next(it);
    for (auto it = cache.refPoints.begin(); it != cache.refPoints.end();)
        it = std::get<0>(it->first) == library ? cache.refPoints.erase(it) : std::next(it);
}

std::shared_ptr<DrainageContentManager> SharedDrainageContent(const Database* db, UnitCulture culture)
{
    if (!db)
        return nullptr;
    InletDataCache& cache = inletDataCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto& content = cache.contents[std::make_pair(libraryOf(db), static_cast<int>(culture))];
    if (!content || !content->validate(db, culture))
        content = std::make_shared<DrainageContentManager>(db, culture);
    return content;
}

namespace {

bool readInletPartDataUncached(api::CoreModel* model, UnitCulture culture, const std::wstring& familyId,
                               const std::wstring& sizeId, InletData& data)
{
    const std::shared_ptr<DrainageContentManager> shared = SharedDrainageContent(model->Db(), culture);
    if (!shared)
        return false;
    const DrainageContentManager& content = *shared;
    const auto properties = content.getPartSizeProperties(utf8(sizeId), std::string());
    if (properties.empty())
        return false; // no such size: the record stays as it was
    Unit unit = UOM_Meter;
    const std::string lengthUnit = PavementDrainageUtils::getPropertyValue(properties, "LengthUnit");
    if (!PavementDrainageUtils::getContentLengthUnit(lengthUnit, unit)) {
        KVON_LOG(Log::Warning, "Unknown length unit \"" << QString::fromStdString(lengthUnit)
                                                        << "\" of the inlet part size: " << QString::fromStdWString(sizeId));
        return false;
    }
    const auto number = [&](const char* name) {
        return StringUtils::String2Double(PavementDrainageUtils::getPropertyValue(properties, name), 0.0);
    };
    const auto feet = [&](double value) { return UnitConverter::UnitToUnit(unit, UOM_Foot, value); };

    const double grateLength = number("CGLength");
    const double grateWidth = number("CGWidth");
    const double curbHeight = number("CurbHeight");
    const double curbWidth = number("CurbWidth");
    const double openWidth = number("InletOpenWidth");
    const double openHeight = number("InletOpenHeight");
    const double structureLength = number("SSLength");
    const double structureWidth = number("SSWidth");
    if (!(curbHeight > 0.0))
        data.inletType = InletData::Grate;
    else if (!(grateWidth > 0.0))
        data.inletType = InletData::CurbOpening;
    else
        data.inletType = InletData::Combination;
    data.grateLength = feet(grateLength);
    data.grateWidth = feet(grateWidth);
    data.curbHeight = feet(curbHeight);
    data.curbWidth = feet(curbWidth);
    data.curbOpeningLength = feet(openWidth);
    data.curbOpeningHeight = feet(openHeight);
    data.structureLength = feet(openWidth > structureLength ? openWidth : structureLength);
    data.structureWidth = feet(structureWidth);
    const std::string grateType = PavementDrainageUtils::getPropertyValue(properties, "CGType");
    data.grateType = grateType.empty() ? 1 : static_cast<int32_t>(StringUtils::String2Double(grateType, 1.0));

    data.offsetValue = -0.5 * data.structureWidth;
    getInletOffsetFromGeometry(model, familyId, sizeId, data.offsetValue);
    double length = 0.0, width = 0.0;
    if (PavementDrainageUtils::getStructureDimensions(content, familyId, sizeId, length, width))
        data.structureWidthMeters = width;
    return data.isValid();
}

} // namespace

void getInletOffsetFromGeometry(api::CoreModel* model, const std::wstring& familyId, const std::wstring& sizeId,
                                double& offset)
{
    Vec3d p1, p2, p3, p4, p5;
    if (!getSurfaceStructureRefPoints(model, utf8(familyId), utf8(sizeId), p1, p2, p3, p4, p5))
        return;
    const double across = (p1.y + p2.y) * 0.5;
    if (across * across > 1e-8)
        offset = UnitConverter::MetersToUnit(UOM_Foot, across);
}

bool getSurfaceStructureRefPoints(api::CoreModel* model, const std::string& familyId, const std::string& sizeId,
                                  Vec3d& p1, Vec3d& p2, Vec3d& p3, Vec3d& p4, Vec3d& p5)
{
    if (!model || !model->Db())
        return false;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!services)
        return false;
    // Finding the part's geometry reads its family's definition each time.
    const auto key = std::make_tuple(libraryOf(model->Db()), familyId, sizeId);
    InletDataCache& cache = inletDataCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        const auto found = cache.refPoints.find(key);
        if (found != cache.refPoints.end()) {
            const RefPoints& points = found->second;
            p1 = points[0], p2 = points[1], p3 = points[2], p4 = points[3], p5 = points[4];
            return true;
        }
    }
    Dom info;
    const std::wstring sff = ParametricInstanceManager::GetSFF(
        QString::fromStdString(familyId).toStdWString(), QString::fromStdString(sizeId).toStdWString(), Dom(), info,
        model->Db()->FilesPath(), services->resourceDataPath(), model->getResourceCacheFolder(),
        ParametricPartCatalog::CatalogManager::S_DRAINAGE_CONTENT_DOMAIN, true, nullptr);
    if (sff.empty() || !getSurfaceStructureRefPointsFromInfo(info, p1, p2, p3, p4, p5))
        return false;
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.refPoints.emplace(key, RefPoints{p1, p2, p3, p4, p5});
    return true;
}

bool getSurfaceStructureRefPointsFromInfo(const Dom& info, Vec3d& p1, Vec3d& p2, Vec3d& p3, Vec3d& p4, Vec3d& p5)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Vec3d min(inf, inf, inf), max(-inf, -inf, -inf);
    // Our generator gives the box as "BoundingBox" {"Min", "Max"}.
    const Dom& box = info["BoundingBox"];
    Vec3d lo, hi;
    if (box.isObject() && readPoint(box["Min"], lo, true) && readPoint(box["Max"], hi, true)) {
        min = lo;
        max = hi;
    }
    const double dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    const double diagonal = dx * dx + dy * dy + dz * dz;
    if (!(diagonal != 0.0)) // an empty box (or NaN) has no points; an unread one passes
        return false;
    const Dom& points = info["RefPoints"]["SurfaceStructure"];
    readPoint(points["P1"], p1);
    readPoint(points["P2"], p2);
    readPoint(points["P3"], p3);
    readPoint(points["P4"], p4);
    readPoint(points["P5"], p5);
    return true;
}

double getHalfOffsetDistance(const Vec3d& a, const Vec3d& b)
{
    return std::fabs(b.y - a.y) * 0.5;
}

Vec3d getOffsetHeightMidpoint(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(0.0, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

} // namespace kvon
