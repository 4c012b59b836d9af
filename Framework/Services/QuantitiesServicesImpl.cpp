#include "QuantitiesServicesImpl.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_TransportationModel/VerticalUtils.h>

namespace kvon {

bool QuantitiesServicesImpl::isSuspended() const
{
    return m_suspended.load();
}

void QuantitiesServicesImpl::setSuspended(bool suspended)
{
    // The flag is stored before the listeners hear of it, so they read the new value.
    if (m_suspended.exchange(suspended) != suspended)
        suspendedChanged.emit(true, suspended);
}

const std::vector<ClassType>& QuantitiesServicesImpl::QuantityClassTypes()
{
    static const std::vector<ClassType> types = [] {
        std::vector<ClassType> list;
        for (ClassType type = ClassType_Water; type <= ClassType_PipeConnector; ++type)
            list.push_back(type);
        list.insert(list.end(),
                    {ClassType_PointOfInterest, ClassType_Intersection, ClassType_LandArea, ClassType_Watershed});
        for (ClassType type = ClassType_Stream; type <= ClassType_Unnamed245; ++type)
            list.push_back(type);
        list.insert(list.end(), {ClassType_DrainageBasin, ClassType_BuildingPad});
        return list;
    }();
    return types;
}

std::set<ClassFeatureID> QuantitiesServicesImpl::quantityFeatures(Database* db, const BBox2d& box) const
{
    std::set<ClassFeatureID> features;
    if (!db)
        return features;
    std::vector<ClassFeatureID> roadRows;
    for (const ClassType type : QuantityClassTypes()) {
        for (const ClassID classID : db->GetClassIDs(type)) {
            CityFeature table(db, classID);
            if (!table.isValid())
                continue;
            const fdo::Expression inBox = fdo::Expression::CreateExtentFilter(CityFeature::_Geometry(), box);
            if (!table.querySequential(inBox))
                continue;
            while (table.readNext()) {
                features.insert(table.getClassFeatureID());
                if (type == ClassType_Road)
                    roadRows.push_back(table.getClassFeatureID());
            }
            table.endQuery();
        }
    }
    // The design road a road row is a fragment of counts as well; a road of
    // no design road adds nothing (no empty identity in the set).
    for (const ClassFeatureID& road : roadRows) {
        ClassFeatureID design;
        if (VerticalUtils::IsDesignRoadFragment(db, road, design))
            features.insert(design);
    }
    return features;
}

} // namespace kvon
