#include "KvonAppRegistrations.h"

#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/ComponentRoadSections.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/FeaturePropertySystem/UserNotificationUiHandler.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/PropertyStack/StackModule.h>
#include <Framework/PropertyStack/StackUserSessionModule.h>
#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/QuantitiesServicesImpl.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Framework/SharedPanels/CorePanelsModule.h>
#include <Framework/SharedPanels/MultiFeatureStackModule.h>
#include <Framework/SharedPanels/PanelModule.h>
#include <Framework/SharedPanels/TerrainModelSessionModule.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Widgets/ConsentMessageBox.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>

#include <Oriv_Application/UserSession.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IQuantitiesServices.h>
#include <Oriv_ModelCore/IRoadServices.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/SiteDesignCoreServices.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoadTopology.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadWidthTapers.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace kvon {

void KvonAppRegistrations::registerServices()
{
    DynamicServiceManager& services = DynamicServiceManager::instance();
    services.registerService(std::make_shared<ModelCoreServicesImpl>(), typeid(ModelCore::IModelCoreServices));
    services.registerService(std::make_shared<RoadServicesImpl>(), typeid(ModelCore::IRoadServices));
    services.registerService(std::make_shared<BridgeServicesImpl>(), typeid(ModelCore::IBridgeServices));
    services.registerService(std::make_shared<WaterUtilityServicesImpl>(),
                             typeid(ModelCore::IWaterUtilityServices));
    services.registerService(std::make_shared<SiteDesignFrameworkServiceImpl>(),
                             typeid(ModelCore::ISiteDesignFrameworkService));
    // Our site-design core: site extraction and rights of way.
    services.registerService(std::make_shared<SiteDesign::SiteCore::SiteDesignCoreServices>(),
                             typeid(SiteDesign::SiteCore::ISiteDesignCoreServices));
    services.registerService(std::make_shared<QuantitiesServicesImpl>(),
                             typeid(ModelCore::IQuantitiesServices));
}

void KvonAppRegistrations::registerModules()
{
    // The model core's cache hands out a design road's definition as its
    // road model (the edit gizmos and the interaction context ask for one).
    DesignRoadModel::RegisterRoadModelFactory();
    // Road data (the water library's road lines) takes a road's widths from
    // its style, as the pickers do, or from its drawn cross section.
    RoadDataFactory::instance()->setWidthProvider(&MakeRoadWidthSolver);
    RoadDataFactory::instance()->setLaneProvider(ComponentRoadSections::LaneProvider());
    RoadDataFactory::instance()->setLaneZoneProvider(ComponentRoadSections::LaneZoneProvider());
    // A component road is graded from the edges of its cross section.
    RoadSideGradings::SetSideWidthProvider(ComponentRoadSections::SideWidthProvider());
    RoadSideGradings::SetSideWidthOverProvider(ComponentRoadSections::SideWidthOverProvider());
    // A design road tapers to what it meets over its style's transition length.
    RoadWidthTapers::SetDefaultLengthProvider(ComponentRoadSections::DefaultTransitionLengthProvider());
    // Its superelevation turns the lanes its cross section has.
    DesignRoadModel::SetSuperelevationSectionProvider(ComponentRoadSections::SuperelevationSectionProvider());
    IntersectionModel::RegisterFeatureFactory();
    // Roads crossing at grade meet in junctions made by the topology engine.
    RoadTopology::Register();
    RoadTopology::SetRefusalPresenter(&RoadTopologyRefresh::TellRefusals);
    // Refusals of menu commands reach the user with no tool in the view too.
    DesignGeometry::UserNotificationUiHandler::ShowWhileNoToolShows();
    LogicLayer::StructureFeatures::RegisterFactories();
    Analytics::SetConsentPresenter(&ConsentMessageBox::Show);

    PreviewFeatureManager::Register();

    const std::shared_ptr<ModuleMetaData> noMetaData;
    if (const char* name = m_app.getUserSession()->registerModuleFactory(
            []() -> ISessionModule* { return new StackUserSessionModule(); }, nullptr, noMetaData))
        m_app.m_userSessionFactoryNames.emplace_back(name);

    auto registerModelModule = [this, &noMetaData](std::function<ISessionModule*()> factory,
                                                    const char* name) {
        if (const char* filed = KvonModelSession::RegisterModuleFactory(std::move(factory), name, noMetaData))
            m_app.m_modelSessionFactoryNames.emplace_back(filed);
    };
    registerModelModule([]() -> ISessionModule* { return ModelExplorer::Create(); }, "ModelExplorer");
    registerModelModule([]() -> ISessionModule* { return new StackModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return DesignViewModule::Create(); }, "DesignViewModule");
    registerModelModule([]() -> ISessionModule* { return new CorePanelsModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return new MultiFeatureStackModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return new PanelModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return new TerrainModelSessionModule(); }, nullptr);

    // The application session makes the clipboard with the application as
    // its Qt parent; the session owns it.
    KvonApplication& app = m_app;
    if (const char* name = m_app.registerModuleFactory(
            [&app]() -> ISessionModule* {
                auto* clipboard = new KvonClipboard(&app);
                app.m_clipboard = clipboard;
                return clipboard;
            },
            nullptr, noMetaData))
        m_app.m_appSessionFactoryNames.emplace_back(name);
}

void KvonAppRegistrations::unregisterAll()
{
    Analytics::SetConsentPresenter(nullptr);

    DynamicServiceManager& services = DynamicServiceManager::instance();
    services.unRegisterService(typeid(ModelCore::IModelCoreServices));
    services.unRegisterService(typeid(ModelCore::IRoadServices));
    services.unRegisterService(typeid(ModelCore::IBridgeServices));
    services.unRegisterService(typeid(ModelCore::IWaterUtilityServices));
    // The site-design and quantities services stay with the service manager
    // until it goes; they look for the application at each call.
    services.unRegisterService(typeid(SiteDesign::SiteCore::ISiteDesignCoreServices));
    LogicLayer::StructureFeatures::UnregisterFactories();
    DesignRoadModel::UnregisterRoadModelFactory();
    RoadDataFactory::instance()->setWidthProvider(nullptr);
    RoadDataFactory::instance()->setLaneProvider(nullptr);
    RoadDataFactory::instance()->setLaneZoneProvider(nullptr);
    RoadSideGradings::SetSideWidthProvider(nullptr);
    RoadSideGradings::SetSideWidthOverProvider(nullptr);
    RoadWidthTapers::SetDefaultLengthProvider(nullptr);
    DesignRoadModel::SetSuperelevationSectionProvider(nullptr);
    IntersectionModel::UnregisterFeatureFactory();
    RoadTopology::Unregister();
    RoadTopology::SetRefusalPresenter({});

    PreviewFeatureManager::UnRegister();

    for (const std::string& name : m_app.m_modelSessionFactoryNames)
        KvonModelSession::UnregisterModuleFactory(name.c_str());
    for (const std::string& name : m_app.m_userSessionFactoryNames)
        m_app.getUserSession()->unregisterModuleFactory(name.c_str());
    for (const std::string& name : m_app.m_appSessionFactoryNames)
        m_app.unregisterModuleFactory(name.c_str());
}

} // namespace kvon
