#include "RoadServicesImpl.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/Services/ModelCoreServicesImpl.h>

#include <Oriv_ModelCore/IRoadModel.h>

#include <Oriv_Platform/Units/UnitsManager.h>

#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

namespace kvon {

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

bool RoadServicesImpl::addStyle(const std::wstring& styleId, const Style& style)
{
    StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    return styles && styles->addStyle(styleId, style);
}

} // namespace kvon
