#include "RoadsAppServicesRegister.h"

#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_TransportationModel/IntersectionModel.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    // The junctions with an arm on a changed road (its row, or the row a
    // changed design-road definition draws).
    std::set<ClassFeatureID> collectDependentFeatures(const Database* db,
                                                      const std::map<short, std::vector<int64_t>>& changed) override
    {
        std::set<ClassFeatureID> dependents;
        if (!db)
            return dependents;
        std::set<ClassFeatureID> roads;
        for (const auto& [classID, ids] : changed) {
            const bool definition = db->GetClassType(classID) == ClassType_ConstrainedDefinition;
            for (int64_t id : ids) {
                roads.insert(ClassFeatureID(classID, id));
                if (definition)
                    roads.insert(DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(
                        db, ClassFeatureID(classID, id)));
            }
        }
        const std::wstring& column = IntersectionModel::_JunctionData();
        for (ClassID junctions : db->GetClassIDs(ClassType_Intersection)) {
            DatabaseTable rows(db, junctions);
            if (!rows.isValid() || rows.getTableDef()->IndexOf(column) < 0 || !rows.querySequential())
                continue;
            while (rows.readNext()) {
                if (rows.isNull(column))
                    continue;
                const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(rows.get(column).AsUtf8())).object();
                for (const QJsonValue& arm : record.value(QStringLiteral("arms")).toArray()) {
                    const QJsonArray road = arm.toObject().value(QStringLiteral("road")).toArray();
                    if (road.size() == 2
                        && roads.count(ClassFeatureID(ClassID(road.at(0).toInt(-1)), int64_t(road.at(1).toDouble(-1))))) {
                        dependents.insert(rows.getClassFeatureID());
                        break;
                    }
                }
            }
            rows.endQuery();
        }
        return dependents;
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
