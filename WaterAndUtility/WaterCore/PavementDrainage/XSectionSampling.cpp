#include "XSectionSampling.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Tin/SamplePointData.h>

#include <cmath>
#include <memory>

namespace kvon::WaterCore::OutfallUtils::XSectionSampling {

bool computeProfiles(const std::vector<SampleLine>& lines, const std::vector<ClassType>& classes,
                     std::vector<std::vector<Vec3d>>& profiles)
{
    profiles.clear();
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const api::CoreModel* model = modelCore ? modelCore->activeModel() : nullptr;
    if (!model)
        return false;
    std::vector<std::shared_ptr<SamplePointData>> samples;
    for (const SampleLine& line : lines) {
        auto data = std::make_shared<SamplePointData>();
        data->addPoint(line.first);
        data->addPoint(line.second);
        samples.push_back(std::move(data));
    }
    std::vector<std::shared_ptr<SamplePointData>> answered;
    if (!model->computePGProfiles(samples, answered, classes))
        return false;
    for (const auto& profile : answered) {
        std::vector<Vec3d> points;
        if (profile)
            for (const SamplePointData::Sample& s : profile->samples)
                points.push_back(s.point);
        profiles.push_back(std::move(points));
    }
    return true;
}

SectionLine toLocal(const LocalCS& cs, const Vec3d& startLocal, const std::vector<Vec3d>& profile)
{
    SectionLine line;
    if (profile.size() < 2)
        return line;
    for (const Vec3d& p : profile) {
        const Vec3d l = cs.world2LocalPoint(p);
        line.push_back({l.x, l.y, l.z, std::hypot(l.x - startLocal.x, l.y - startLocal.y)});
    }
    return line;
}

} // namespace kvon::WaterCore::OutfallUtils::XSectionSampling
