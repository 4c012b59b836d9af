#include "RoadServicesImpl.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/Services/ModelCoreServicesImpl.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_Tin/SamplePointData.h>

#include <Styles/StreetStyle.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Styles/StyleManager.h>

namespace kvon {

namespace {

const api::CoreModel* roadServicesActiveModel()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetActiveModel() : nullptr;
}

} // namespace

UnitCulture RoadServicesImpl::unitCulture() const
{
    return UnitsManager::getUnitCulture();
}

std::wstring RoadServicesImpl::resourceDataPath() const
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetResourceDataPath().toStdWString() : std::wstring();
}

bool RoadServicesImpl::createRoadModel(ModelCore::RoadCreationContext* context)
{
    AppLayer::InteractionContext* interaction = AppLayer::InteractionContext::GetInteractionContext();
    return interaction && interaction->createRoadModel(context);
}

bool RoadServicesImpl::activateRoadModel(Database* database, const ClassFeatureID& id, bool reload)
{
    AppLayer::InteractionContext* interaction = AppLayer::InteractionContext::GetInteractionContext();
    return interaction && interaction->activateRoadModel(database, id, reload);
}

std::weak_ptr<ModelCore::IRoadModel> RoadServicesImpl::activeRoadModel() const
{
    const AppLayer::InteractionContext* interaction = AppLayer::InteractionContext::GetInteractionContext();
    return interaction ? interaction->activeRoadModel() : std::weak_ptr<ModelCore::IRoadModel>();
}

const StreetStyle* RoadServicesImpl::streetStyle(const std::wstring& styleId, bool fallback) const
{
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    const Style* style = styles ? styles->styleCache().getStyle(styleId, StreetStyle::GetType(), fallback) : nullptr;
    return dynamic_cast<const StreetStyle*>(style);
}

ModelCore::IRoadServices::ProfileComputer RoadServicesImpl::profileComputer() const
{
    // Holds neither a model nor this service (which a caller may outlive):
    // each call asks for the model active then, as computeProfile does.
    return [](ClassType type, const SamplePointData& line, SamplePointData& profile) {
        return RoadServicesImpl().computeProfile(type, line, profile);
    };
}

bool RoadServicesImpl::computeProfile(ClassType type, const SamplePointData& line, SamplePointData& profile) const
{
    const api::CoreModel* model = roadServicesActiveModel();
    return model && model->computeProfile(type, line, profile);
}

bool RoadServicesImpl::computeExistingGroundProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                                                     std::vector<std::shared_ptr<SamplePointData>>& profiles) const
{
    const api::CoreModel* model = roadServicesActiveModel();
    return model && model->computeEGProfiles(lines, profiles);
}

vrex::api::ComponentModel::Toolkit RoadServicesImpl::componentToolkit() const
{
    // Over the open model's styles, and only while it stays open; without a
    // model the toolkit is not valid and callers use the classic streets.
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    if (!styles)
        return vrex::api::ComponentModel::Toolkit();
    return vrex::api::ComponentModel::makeComponentToolkit(styles->createDefinitionLoader());
}

bool RoadServicesImpl::addStyle(const std::wstring& styleId, const Style& style)
{
    StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    return styles && styles->addStyle(styleId, style);
}

} // namespace kvon
