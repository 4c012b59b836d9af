#include "GirderGroupAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;
using GroupVM = GirderGroupAttributesViewModel;

const char* const GroupVM::NumberGirdersName = "NumberGirders";
const char* const GroupVM::LengthName = "Length";
const char* const GroupVM::GirderSpacingName = "GirderSpacing";
const char* const GroupVM::StartLateralSpacingName = "StartLateralSpacing";
const char* const GroupVM::EndLateralSpacingName = "EndLateralSpacing";

GirderGroupAttributesViewModel::GirderGroupAttributesViewModel(int64_t modelContext, const ClassFeatureID& group,
                                                               const std::string& typeName)
    : StructureAttributesViewModelBase(modelContext, group), m_typeName(typeName)
{
    const auto model = groupModel();
    if (!model || !model->bridgeModel())
        return; // only the common rows
    const auto changed = [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); };
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(this, changed);
    const auto count = addProperty(NumberGirdersName, Dom(int64_t(model->girderCount())), Property::ReadWrite);
    count->bindChanging(this, [this](const Property*, const Dom& value, bool* cancel) {
        refuseUnless(value, cancel, checkNumberGirders);
    });
    count->bindChanged(this, changed);
    for (const auto& [name, spacing] : {std::make_pair(StartLateralSpacingName, model->startLateralSpacing()),
                                        std::make_pair(EndLateralSpacingName, model->endLateralSpacing())}) {
        const auto row = addProperty(name, Dom(spacing), Property::ReadWrite);
        row->bindChanging(this, [this](const Property*, const Dom& value, bool* cancel) {
            refuseUnlessNonNegative(value, cancel);
        });
        row->bindChanged(this, changed);
    }
    addProperty(LengthName, Dom(model->length()), Property::Read);
    addProperty(GirderSpacingName, Dom(model->girderSpacing()), Property::Read);
}

GirderGroupAttributesViewModel::~GirderGroupAttributesViewModel() = default;

std::shared_ptr<mc::IBridgeGirderGroup> GirderGroupAttributesViewModel::groupModel() const
{
    return std::dynamic_pointer_cast<mc::IBridgeGirderGroup>(cachedFeature());
}

std::shared_ptr<mc::IFeature> GirderGroupAttributesViewModel::featureModel() const
{
    return groupModel();
}

std::string GirderGroupAttributesViewModel::featureName() const
{
    const auto group = groupModel();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    if (m_typeName.empty())
        return ToUtf8(group->name());
    return placedPartName(bridge->girderGroups(), m_activeFeature, m_typeName);
}

void GirderGroupAttributesViewModel::onPropertyChanged(const Property* property, const Dom& value)
{
    if (m_updating || !property)
        return;
    m_pendingValues[property->getName()] = value;
    saveModel(false, false);
}

void GirderGroupAttributesViewModel::saveModel(bool, bool)
{
    const auto group = groupModel();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge) {
        m_pendingValues.clear();
        return;
    }
    // A new number of girders or spacing lays the span out again.
    bool layOut = false;
    bool refused = false;
    for (const auto& [key, value] : m_pendingValues) {
        if (key == Name)
            group->setFeatureAttribute(mc::FeatureAttribute::Name,
                                       QString::fromStdString(value.asString()).toStdWString());
        else if (key == NumberGirdersName && checkNumberGirders(value.asDouble(NAN)))
            layOut = (group->setDefinitionValue("girderCount", Dom(value.asInt(0)))
                      && group->setDefinitionValue("girderCountEdited", Dom(true)))
                     || layOut;
        else if (key == StartLateralSpacingName || key == EndLateralSpacingName) {
            const double spacing = value.isNumber() ? value.asDouble(NAN) : 0.0;
            const bool set = key == StartLateralSpacingName ? group->setStartLateralSpacing(spacing)
                                                            : group->setEndLateralSpacing(spacing);
            refused = refused || !set;
            layOut = layOut || set;
        }
    }
    m_pendingValues.clear();
    if (refused)
        refreshFromModel();
    if (!group->isModified())
        return;
    const int span = group->spanIndex();
    if (mc::IFeatureUpdate* update = group->getFeatureUpdate())
        update->commit();
    if (!layOut) {
        createUndoPointOnlyAndReselect();
        return;
    }
    // The span is laid out again with its girders; the view model follows
    // the group of the same span.
    if (const auto laid = layOutBridgeAgain(m_modelContext, bridge->id()))
        for (const auto& other : laid->girderGroups())
            if (other->spanIndex() == span)
                m_activeFeature = other->id();
    generateComponentLengths();
    refreshScreenAndReselect();
}

void GirderGroupAttributesViewModel::refreshFromModel()
{
    // The view's spacing dimension lays the span out anew too: the group is
    // read from its row.
    followLaidOutFeature();
    StructureAttributesViewModelBase::refreshFromModel();
    const auto group = groupModel();
    if (!group)
        return;
    m_updating = true;
    setPropertyValue(Name, Dom(featureName()));
    setPropertyValue(NumberGirdersName, Dom(int64_t(group->girderCount())));
    setPropertyValue(StartLateralSpacingName, Dom(group->startLateralSpacing()));
    setPropertyValue(EndLateralSpacingName, Dom(group->endLateralSpacing()));
    setPropertyValueIgnoreReadOnly(LengthName, Dom(group->length()));
    setPropertyValueIgnoreReadOnly(GirderSpacingName, Dom(group->girderSpacing()));
    m_updating = false;
}

bool GirderGroupAttributesViewModel::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool)
{
    const auto group = groupModel();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    return bridge && wholeBridgeAffected(*bridge, area, assets);
}

std::vector<NavigationEntry> GirderGroupAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                                 std::string& selectedName,
                                                                                 const std::string& keyPrefix,
                                                                                 const std::string& titlePrefix)
{
    const auto group = groupModel();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    return bridgeParentNavigation(bridge.get(), selectedKey, selectedName, keyPrefix, titlePrefix);
}

std::vector<NavigationEntry> GirderGroupAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                                  std::string& selectedName,
                                                                                  const std::string& keyPrefix,
                                                                                  const std::string& titlePrefix)
{
    const auto group = groupModel();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    return placedPartNavigation(bridge->girderGroups(), m_activeFeature, selectedKey, selectedName, keyPrefix,
                                titlePrefix);
}

} // namespace BridgeViewModels
} // namespace kvon
