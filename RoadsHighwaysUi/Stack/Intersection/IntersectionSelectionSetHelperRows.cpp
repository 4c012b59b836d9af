// The adaptations of the intersection panels' schema rows: enumeration
// values shown as translated texts, the widening side as a text, geometry
// rows hidden by the curve or transition type, and the radius and offset
// rows limited by the view model. The visibility and limits are bound each
// time a row is bound: a row shown for the first time has no parent yet
// when the shown callbacks run, so they would skip it.

#include "IntersectionSelectionSetHelper.h"

#include "../JunctionRowLimits.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/IntersectionViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/TurningZoneViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/WideningZoneViewModel.h>
#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

namespace kvon::Stack::Intersection {

using Platform::Properties::IPropertyBindingHandler;
using Platform::Properties::Property;
using Platform::Properties::SimpleModificator;
using ViewModels::Intersection::IntersectionViewModel;
using ViewModels::Intersection::TurningZoneViewModel;
using ViewModels::Intersection::WideningZoneViewModel;
using TextMap = IntersectionSelectionSetHelper::TextMap;

namespace {

// A value not in the map passes unchanged.
std::shared_ptr<SimpleModificator> isshMapper(const TextMap& map)
{
    return SimpleModificator::Create([map](const Dom& value) {
        const auto found = map.find(value.asString());
        return found == map.end() ? value : Dom(found->second);
    });
}

void isshAddValueTexts(PropertyLayoutDescriptor& row, const TextMap& texts, const TextMap& values)
{
    row.addHandler(isshMapper(texts), PropertyLayoutDescriptor::ToView, false);
    row.addHandler(isshMapper(values), PropertyLayoutDescriptor::FromView, false);
}

void isshBindRecorded(IViewModelHelper& helper, const char* source, const std::shared_ptr<Property>& target,
                      std::shared_ptr<IPropertyBindingHandler> handler)
{
    JunctionRowLimits::BindRecorded(helper, source, target, std::move(handler));
}

bool isshTransitionRowShown(const std::string& row, const std::string& type)
{
    using W = WideningZoneViewModel;
    const bool ctc = type == W::kstr_transitionTypeEnum_CTC;
    const bool ccrevc = type == W::kstr_transitionTypeEnum_CCRevC;
    const bool crevc = type == W::kstr_transitionTypeEnum_CRevC;
    if (row == W::kstr_curve1Radius)
        return ctc || ccrevc || crevc;
    if (row == W::kstr_curve2Radius)
        return ctc || ccrevc;
    if (row == W::kstr_reverseCurveRadius)
        return ccrevc || crevc;
    return false;
}

void isshTaperVisibility(IViewModelHelper& helper, const RowConfig& row)
{
    isshBindRecorded(helper, TurningZoneViewModel::kstr_curveType, row.hidden(), SimpleModificator::Create([](const Dom& v) {
                         return Dom(v.asString() != TurningZoneViewModel::kstr_curveTypeEnum_simpleCurveWithTaper);
                     }));
}

void isshLimits(IViewModelHelper& helper, const RowConfig& row, const char* minimum, const char* maximum)
{
    JunctionRowLimits::Bind(helper, row, minimum, maximum, true);
}

} // namespace

void IntersectionSelectionSetHelper::customizePanelTemplates(const TemplateMap& templateMap)
{
    m_templates = templateMap;
    m_shown.reset();
    const auto descriptor = [this](const char* assetType, const char* panel,
                                   const char* property) -> std::shared_ptr<PropertyLayoutDescriptor> {
        const auto collection = m_templates.find(assetType);
        const auto panelTemplate =
            collection != m_templates.end() && collection->second ? collection->second->getPanel(panel) : nullptr;
        return panelTemplate ? panelTemplate->getProperty(property) : nullptr;
    };
    using T = TurningZoneViewModel;
    using W = WideningZoneViewModel;

    if (const auto row = descriptor("INTERSECTION", "type", IntersectionViewModel::kstr_junctionType))
        isshAddValueTexts(*row, m_junctionTypeTexts, m_junctionTypeValues);
    if (const auto row = descriptor("TURNING_ZONE", "type", T::kstr_curveType))
        isshAddValueTexts(*row, m_curveTypeTexts, m_curveTypeValues);
    if (const auto row = descriptor("TURNING_ZONE", "geometry", T::kstr_radius))
        row->onBind([](const std::string&, IViewModelHelper& helper, const RowConfig* config) {
            if (config)
                isshLimits(helper, *config, T::kstr_minRadius, T::kstr_maxRadius);
        });
    if (const auto row = descriptor("TURNING_ZONE", "geometry", T::kstr_offset))
        row->onBind([](const std::string&, IViewModelHelper& helper, const RowConfig* config) {
            if (!config)
                return;
            isshTaperVisibility(helper, *config);
            // An offset is a length shown in display units, like the radius.
            isshLimits(helper, *config, T::kstr_minOffset, T::kstr_maxOffset);
        });
    if (const auto row = descriptor("TURNING_ZONE", "geometry", T::kstr_taper))
        row->onBind([](const std::string&, IViewModelHelper& helper, const RowConfig* config) {
            if (config)
                isshTaperVisibility(helper, *config);
        });
    if (const auto row = descriptor("WIDENING_ZONE", "type", W::kstr_transitionType))
        isshAddValueTexts(*row, m_transitionTypeTexts, m_transitionTypeValues);
    if (const auto row = descriptor("WIDENING_ZONE", "attributes", W::kstr_wideningSide))
        row->addHandler(SimpleModificator::Create([](const Dom& value) {
                            return Dom(Tr(value.asInt(0) == 1 ? W::kstr_wideningSideEnum_center
                                                              : W::kstr_wideningSideEnum_curbSide));
                        }),
                        PropertyLayoutDescriptor::ToView, false);
    for (const char* property : {W::kstr_curve1Radius, W::kstr_curve2Radius, W::kstr_reverseCurveRadius})
        if (const auto row = descriptor("WIDENING_ZONE", "geometry", property))
            row->onBind([name = std::string(property)](const std::string&, IViewModelHelper& helper,
                                                         const RowConfig* config) {
                if (!config)
                    return;
                isshBindRecorded(helper, W::kstr_transitionType, config->hidden(),
                                 SimpleModificator::Create([name](const Dom& type) {
                                     return Dom(!isshTransitionRowShown(name, type.asString()));
                                 }));
            });
}

} // namespace kvon::Stack::Intersection
