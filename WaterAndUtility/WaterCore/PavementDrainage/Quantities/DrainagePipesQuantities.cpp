#include "DrainagePipesQuantities.h"

#include <WaterAndUtility/WaterCore/Quantities/QuantitiesUtils.h>
#include <WaterAndUtility/WaterCore/Utils/TransformUtils.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>
#include <cmath>

namespace kvon {

using ModelCore::CacheManager;
using ModelCore::ModelWater::IDrainageConnectorModelInfo;
using ModelCore::ModelWater::IDrainagePipelineModelInfo;

const char* const UnknownDepthTitle = "Unknown depth";
const char* const DrainagePipesQuantities::DrainagePipeTitle = "Drainage Pipes";
QuantitiesData::MetaData DrainagePipesQuantities::MetaList;
LengthDomPropMeta<DrainagePipesQuantities> DrainagePipesQuantities::METADOMLength(DrainagePipesQuantities::MetaList,
                                                                                   "Length");

namespace {

const char* const dpqContext = "kvon::DrainagePipesQuantities";

// The inlet or manhole nearest `end` within the square of half side
// `radius` around it (local frame), or null.
std::shared_ptr<IDrainageConnectorModelInfo> dpqNearestStructure(int64_t ctx, const LocalCSTransforms& cs,
                                                                 const Vec3d& end, double radius)
{
    BBox2d box;
    for (const double dx : {-radius, radius})
        for (const double dy : {-radius, radius}) {
            const Vec3d w = cs.local2WorldPoint(end + Vec3d(dx, dy, 0.0));
            box.extend(Vec2d(w.x, w.y));
        }
    const fdo::Expression filter = fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), box, 7);
    std::vector<std::shared_ptr<ModelCore::IFeature>> found;
    if (!CacheManager::Instance()->getFeatures(ctx, ModelCore::FeatureType_DrainageConnector, &filter, found))
        return nullptr;
    std::shared_ptr<IDrainageConnectorModelInfo> nearest;
    double best = 0.0;
    for (const auto& f : found) {
        auto c = std::dynamic_pointer_cast<IDrainageConnectorModelInfo>(f);
        if (!c || (c->getConnectorKind() != 1 && c->getConnectorKind() != 2) || c->getGeometry().point_count() == 0)
            continue;
        const Vec3d p = cs.world2LocalPoint(c->getGeometry().GetPoint(0));
        if (std::fabs(p.x - end.x) > radius || std::fabs(p.y - end.y) > radius)
            continue;
        const double d = (p - end).length();
        if (!nearest || d < best) {
            nearest = std::move(c);
            best = d;
        }
    }
    return nearest;
}

} // namespace

DrainagePipesQuantities::DrainagePipesQuantities(const std::wstring& name) : QuantitiesData(name) { resetValues(); }

std::shared_ptr<DrainagePipesQuantities> DrainagePipesQuantities::CreateInstance()
{
    std::shared_ptr<DrainagePipesQuantities> record(
        new DrainagePipesQuantities(translateText(dpqContext, DrainagePipeTitle)));
    record->setPropDisplayName("Length", WaterModelAPI::lengthDisplayName(dpqContext));
    return record;
}

std::wstring DrainagePipesQuantities::ShapeText(int type)
{
    static const char* const shapes[] = {"Circular", "Elliptical", "Egg", "Arched", "Rectangular", "Channel",
                                         "Horizontal Elliptical", "Custom"};
    return translateText(dpqContext, type >= 1 && type <= 8 ? shapes[type - 1] : "Undefined");
}

bool DrainagePipesQuantities::Query(Database* db, const std::vector<ClassFeatureID>& ids)
{
    if (!db || m_separators.empty())
        return false;
    const int64_t ctx = CacheManager::GenerateContext(db);
    for (const ClassFeatureID& id : ids) {
        const auto pipe = CacheManager::Instance()->getFeatureAs<IDrainagePipelineModelInfo>(ctx, id);
        if (!pipe)
            continue;
        double startDepth = 0.0, endDepth = 0.0;
        const bool known = getPipelineDepth(db, *pipe, startDepth, endDepth);
        if (known) {
            KVON_LOG(Log::Debug, "The depth of pipeline (" << id.classID << ", " << id.featureID << ") is ["
                                                           << startDepth << ", " << endDepth << "].");
        } else {
            KVON_LOG(Log::Warning, "No inlet or manhole at an end of pipeline (" << id.classID << ", " << id.featureID
                                                                                  << "): its length has an unknown depth.");
        }
        Vec2d size = pipe->getSize();
        const int type = pipe->getPipeType();
        if ((size.x == 0.0 && size.y == 0.0) || type == 0)
            continue;
        if (type == 1)
            size.x = size.y = std::max(size.x, size.y);
        addPipe(type, WaterModelAPI::sizeLabel(type == 1, size.x, size.y), pipe->getLength(), known, startDepth,
                endDepth);
    }
    return true;
}

bool DrainagePipesQuantities::getPipelineDepth(Database* db, const IDrainagePipelineModelInfo& pipe,
                                               double& startDepth, double& endDepth) const
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const GeometryBuffer& line = pipe.getGeometry();
    if (!core || line.point_count() < 2)
        return false;
    const Vec3d p0w = line.GetPoint(0), p1w = line.GetPoint(line.point_count() - 1);
    const auto cs = WaterModelAPI::createLocalCSAt(db, p0w);
    if (!cs)
        return false;
    const Vec2d size = pipe.getSize();
    const double radius = std::max(size.x, size.y);
    const int64_t ctx = core->modelContext();
    const auto s0 = dpqNearestStructure(ctx, *cs, cs->world2LocalPoint(p0w), radius);
    const auto s1 = dpqNearestStructure(ctx, *cs, cs->world2LocalPoint(p1w), radius);
    if (!s0 || !s1)
        return false;
    startDepth = std::fabs(s0->getRimElevation() - pipe.getStartInvert());
    endDepth = std::fabs(s1->getRimElevation() - pipe.getEndInvert());
    // A structure without a rim leaves the pipe's depth unknown.
    return std::isfinite(startDepth) && std::isfinite(endDepth);
}

void DrainagePipesQuantities::addPipe(int type, const std::wstring& label, double length, bool depthKnown,
                                      double startDepth, double endDepth)
{
    auto& shapeItem = addItem(std::to_wstring(type), ShapeText(type));
    WaterModelAPI::toDisplayDistance(length, false, false);
    const std::map<std::string, double> shares =
        depthKnown ? WaterModelAPI::getFormattedDepthRange(m_separators, startDepth, endDepth, length,
                                                           WaterModelAPI::isMetric())
                   : std::map<std::string, double>{{UnknownDepthTitle, length}};
    onPipeAdded(shares);
    auto* byShape = dynamic_cast<DrainagePipesQuantities*>(shapeItem.get());
    if (!byShape)
        return;
    auto& sizeItem = byShape->addItem(label, label);
    byShape->onPipeAdded(shares);
    if (auto* bySize = dynamic_cast<DrainagePipesQuantities*>(sizeItem.get()))
        bySize->onPipeAdded(shares);
}

void DrainagePipesQuantities::onPipeAdded(const std::map<std::string, double>& shares)
{
    for (const auto& [title, value] : shares) {
        if (m_length.isObject() && m_length.has(title)) {
            const Dom& old = m_length[title];
            m_length[title] = Dom((old.isNumber() ? old.asDouble() : 0.0) + value);
        } else {
            m_length[title] = Dom(value);
        }
    }
}

std::string DrainagePipesQuantities::getPropValueDisplayString(const std::string& key) const
{
    if (key != "Length")
        return QuantitiesData::getPropValueDisplayString(key);
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    if (!water)
        return std::string();
    Dom shown = m_length;
    for (const auto& [title, value] : m_length.objects())
        shown[title] = Dom(water->formatValue(value.isNumber() ? value.asDouble() : 0.0, UT_Length, false, false, -1));
    return shown.ToJson();
}

} // namespace kvon
