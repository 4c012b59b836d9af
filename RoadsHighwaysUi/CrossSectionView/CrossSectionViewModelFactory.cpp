#include "CrossSectionViewModelFactory.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

namespace kvon {

std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeCrossSectionViewModel(const ModelCore::IRoadModel& road,
                                                                                const StyleManager& styles)
{
    using ComponentModel::AssemblyStyle;
    const std::shared_ptr<ModelCore::IRoadStyleProvider> provider = road.getStyleProvider();
    const std::shared_ptr<const ModelCore::IRoadGeometry> geometry = road.getRoadGeometry();
    if (!road.isComponentRoad() || !provider || !geometry)
        return nullptr;
    const std::wstring styleId = provider->getStyleName();
    std::shared_ptr<const AssemblyStyle> assembly;
    if (StyleCache::IsInstancedStyle(styleId))
        assembly = AssemblyStyle::AssemblyStyleFromInstancedStyle(styleId);
    else if (const auto* style = dynamic_cast<const AssemblyStyle*>(styles.getStyle(styleId, AssemblyStyle::GetType(), false)))
        assembly = std::make_shared<AssemblyStyle>(*style);
    if (!assembly)
        return nullptr;
    const vrex::api::ComponentModel::Toolkit toolkit =
        vrex::api::ComponentModel::makeComponentToolkit(styles.createDefinitionLoader());
    auto model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
        0.0, geometry->getLength(),
        [toolkit, assembly](double station, vrex::api::ComponentModel::AssemblyCrossSection& section) {
            return toolkit.computeCrossSection(assembly->assembly(), station, section);
        });
    model->setSuperelevation(road.superelevation());
    return model;
}

} // namespace kvon
