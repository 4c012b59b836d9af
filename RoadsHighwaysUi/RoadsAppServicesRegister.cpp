#include "RoadsAppServicesRegister.h"

#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>

#include <algorithm>
#include <typeinfo>

namespace kvon {

namespace {

// The features of the active model.
const Database* roadsAppDatabase()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    return doc && doc->Model() ? doc->Model()->Db() : nullptr;
}

class RoadsAppServicesImpl final : public IRoadsAppServices {
public:
    void collectChangedClassIDs(const std::set<ClassFeatureID>& features, std::vector<short>& classIDs) override
    {
        for (const ClassFeatureID& feature : features)
            if (std::find(classIDs.begin(), classIDs.end(), short(feature.classID)) == classIDs.end())
                classIDs.push_back(short(feature.classID));
    }
    void collectChangedRegions(const std::set<ClassFeatureID>& features, std::map<short, std::vector<BBox2d>>& regions,
                               const BBox2d& extent) override
    {
        std::set<short> classes;
        RoadTopologyRefresh::Collect(roadsAppDatabase(), features, extent, classes, regions);
    }
};

} // namespace

void RoadsAppServicesRegister::RegisterService()
{
    DynamicServiceManager& services = DynamicServiceManager::instance();
    if (!DynamicServiceManager::getService<IRoadsAppServices>())
        services.registerService(std::make_shared<RoadsAppServicesImpl>(), typeid(IRoadsAppServices));
}

void RoadsAppServicesRegister::UnregisterService()
{
    DynamicServiceManager::instance().unRegisterService(typeid(IRoadsAppServices));
}

} // namespace kvon
