#pragma once

// The hand-worked bridge: a straight road 105 m long, 12.0 m wide by its own
// row's width, with its deck top level at 118.75 m over ground at 100.00 m,
// one bridge over its whole length laid out with the default style (three
// 35 m spans, a deck as wide as the road, three IG-1600 girders a span,
// abutments at the ends; or steel plate girders where asked), the bridge
// library registered and the model-core service pointing at the model.

#include <BridgeStructure/BridgeLibrary.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include "common/BridgeServicesStub.h"
#include "common/BridgeStructuresModel.h"
#include "common/ModelCoreServicesStub.h"

#include <memory>

namespace bridge_textbook_test {

using namespace kvon;

inline double textbookGround(double, double) { return 100.0; }

struct TextbookBridgeModel : oriv::test::BridgeStructuresModel {
    static constexpr double DeckTop = 118.75;
    static constexpr double Length = 105.0;
    static constexpr double DeckWidth = 12.0;

    // The default style's layout, with steel plate girders in place of its
    // precast ones.
    struct SteelLayout : oriv::test::BridgeServicesStub {
        ModelCore::BridgeLayout bridgeLayout(const std::wstring&) const override
        {
            ModelCore::BridgeLayout layout;
            layout.girdersConcrete = false;
            return layout;
        }
    };

    explicit TextbookBridgeModel(bool steelGirders = false) : BridgeStructuresModel(false, textbookGround)
    {
        if (!db)
            return;
        if (steelGirders) {
            steel = std::make_shared<SteelLayout>();
            DynamicServiceManager::instance().registerService(steel, typeid(ModelCore::IBridgeServices));
        }
        addPartClasses();
        registerBridgeLibrary();
        services->cacheFolder = db->UnverPath() + L"ResourceCache/";
        services->proposal = L"Master";
        DynamicServiceManager::instance().registerService(services, typeid(ModelCore::IModelCoreServices));
        DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
        if (!controller.initialize({Vec3d(X0, Y0 + 20, 0), Vec3d()}, roadClass) || !controller.addPoint(Vec3d(Length, 0, 0)))
            return;
        const ClassFeatureID row = controller.commitDesignGeometry();
        roadRow = row;
        if (!setRoadWidth(row, DeckWidth))
            return;
        const ClassFeatureID id = ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), row);
        longRoad = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, id);
        if (!longRoad || !longRoad->getDesignGeometry())
            return;
        setDeckTop(DeckTop);
        LogicLayer::UpdateManager::StartStateInfo state;
        bridge = LogicLayer::UpdateManager::createBridgeAndSave(longRoad, L"", L"", 0.0, Length, state);
    }
    ~TextbookBridgeModel()
    {
        auto* manager = FeatureUpdate::FeatureUpdateHandlerManager::Instance();
        for (const auto& [context, handler] : manager->handlers())
            manager->unregisterFeatureUpdateHandler(context, handler);
        DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IBridgeExtendedServices));
        DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IModelCoreServices));
        if (steel)
            DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IBridgeServices));
    }
    // A value typed into the road's own row, as its properties take it.
    bool setRoadValue(const ClassFeatureID& row, const wchar_t* column, const fdo::Value& value)
    {
        CityFeature road(db.get(), row.classID);
        if (!road.queryID(row.featureID))
            return false;
        road.set(column, value);
        const bool written = road.update();
        road.endQuery();
        return written;
    }
    bool setRoadWidth(const ClassFeatureID& row, double width) { return setRoadValue(row, L"Width", fdo::Value(width)); }
    // The road's function, as its panel's Function row sets it.
    bool setRoadFunction(const std::wstring& function)
    {
        if (!setRoadValue(roadRow, L"Function", fdo::Value(function)))
            return false;
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, longRoad->id());
        return true;
    }
    void setDeckTop(double z)
    {
        longRoad->getDesignGeometry()->getConstraintManager()->vertical() =
            DesignGeom::VProfile({{0, z, 0}, {Length, z, 0}});
    }
    // A tunnel on the road between two stations, as the tunnel creator saves
    // one; null without the road.
    std::shared_ptr<ModelCore::ITunnelModel> addTunnel(double start = 10.0, double end = 50.0)
    {
        LogicLayer::UpdateManager::StartStateInfo state;
        return longRoad ? LogicLayer::UpdateManager::createTunnelAndSave(longRoad, start, end, state) : nullptr;
    }
    // The bridge as the model holds it now.
    std::shared_ptr<ModelCore::IBridgeModel> current() const
    {
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, bridge->id());
        return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(ctx, bridge->id());
    }
    // The bridge's girders made steel plate girders, written at once.
    bool makeSteelPlate() const
    {
        const auto now = current();
        ModelCore::BridgeModelSettings settings = now->settings();
        settings.girderType = ModelCore::BridgeModel::GirderSteelPlate;
        return now->setSettings(settings) && now->updateSettings();
    }

    std::shared_ptr<oriv::test::ModelCoreServicesStub> services = std::make_shared<oriv::test::ModelCoreServicesStub>();
    std::shared_ptr<ModelCore::IRoadModel> longRoad;
    ClassFeatureID roadRow;
    std::shared_ptr<ModelCore::IBridgeModel> bridge;
    std::shared_ptr<SteelLayout> steel;
};

} // namespace bridge_textbook_test
