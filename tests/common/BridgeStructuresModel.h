#pragma once

// A small real model for bridges: a known ground under a straight drawn
// design road, with the bridge and tunnel classes (and, on request, the
// classes of their parts).

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include "common/TileMeshModel.h"

#include <map>

namespace oriv::test {

using namespace kvon;

// A model whose elevation grid (every 10 m over 100 m x 100 m from its
// origin) is the plane z = 20 + 0.1 x + 0.05 y, with a straight design road
// of 100 m along y = 50 (station = x, no width of its own), and bridge and
// tunnel classes.
struct BridgeStructuresModel : TileMeshModel {
    static double plane(double x, double y) { return 20.0 + 0.1 * x + 0.05 * y; }

    explicit BridgeStructuresModel(bool tessaly, double (*ground)(double, double) = plane)
    {
        if (!db)
            return;
        db->SetMetaValue("TessalyMode", tessaly ? L"1" : L"0");
        addElevationGrid(ground);
        // A road row may carry its own width (left empty, a road is drawn
        // its class's default width) and its function.
        roadClass = addClass(L"Road", ClassType_Road, {{CityObject::_ParentGuid(), fdo::DataType_String},
                                                       {CityObject::_ParentTable(), fdo::DataType_String},
                                                       {L"Width", fdo::DataType_Double},
                                                       {L"Function", fdo::DataType_String}});
        bridgeClass = addClass(L"Bridge", ClassType_Bridge, LogicLayer::StructureFeatures::BridgeColumns());
        tunnelClass = addClass(L"Tunnel", ClassType_Tunnel, LogicLayer::StructureFeatures::TunnelColumns());
        DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
        if (!controller.initialize({Vec3d(X0, Y0 + 50, 0), Vec3d()}, roadClass)
            || !controller.addPoint(Vec3d(100, 0, 0)))
            return;
        road = ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), controller.commitDesignGeometry());

        ctx = ModelCore::CacheManager::GenerateContext(db.get());
        ModelCore::CacheManager::Instance()->registerSession(ctx, db.get());
        DesignRoadModel::RegisterRoadModelFactory();
        LogicLayer::StructureFeatures::RegisterFactories();
    }
    ~BridgeStructuresModel()
    {
        LogicLayer::StructureFeatures::UnregisterFactories();
        DesignRoadModel::UnregisterRoadModelFactory();
        ModelCore::CacheManager::Instance()->unregisterSession(ctx);
    }

    int64_t rows(ClassID cls) const { return DatabaseTable(db.get(), cls).queryCount(); }
    // The part classes of a new model; their ids by class type.
    void addPartClasses()
    {
        for (const Bridge::PartClass& part : Bridge::PartClasses())
            partClass[part.type] = addClass(part.name, part.type, LogicLayer::StructureFeatures::BridgePartColumns(part.type));
    }
    // Part rows of a class with that parent GUID.
    int64_t partRows(ClassType type, const std::wstring& parent) const
    {
        return DatabaseTable(db.get(), partClass.at(type))
            .queryCount(fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(), fdo::Expression::Op_Equal,
                                                           parent));
    }
    std::map<ClassType, ClassID> partClass;
    ModelCore::FeatureIdentifier roadIdentifier() const
    {
        const auto feature = ModelCore::CacheManager::Instance()->getFeature(ctx, road);
        return feature ? feature->featureIdentifier() : ModelCore::FeatureIdentifier();
    }

    ClassID roadClass = -1, bridgeClass = -1, tunnelClass = -1;
    ClassFeatureID road;
    int64_t ctx = 0;
};

} // namespace oriv::test
