#include "PierAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;

const char* const PierAttributesViewModel::OffsetName = "Offset";
const char* const PierAttributesViewModel::DiaphragmWidthName = "DiaphragmWidth";

PierAttributesViewModel::PierAttributesViewModel(int64_t modelContext, const ClassFeatureID& pier,
                                                 const std::string& typeName)
    : StructureAttributesViewModelBase(modelContext, pier), m_typeName(typeName)
{
    const auto model = pierModel();
    if (!model)
        return; // no pier: only the common rows
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(
        this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
    const auto offset = addProperty(OffsetName, Dom(model->offset()), Property::ReadWrite);
    offset->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onOffsetPropertyChanging(p, v, cancel);
    });
    offset->bindChanged(this, [this](const Property*, const Dom& v) {
        const auto pier = m_updating ? nullptr : pierModel();
        const auto bridge = pier ? pier->bridgeModel() : nullptr;
        if (!bridge)
            return;
        const ClassFeatureID bridgeId = bridge->id();
        const double offset = v.asDouble(0.0);
        // The bridge is laid out around the pier where the user put it.
        if (!pier->setOffset(offset) || !pier->getFeatureUpdate() || !pier->getFeatureUpdate()->commit())
            return;
        bridge->markEdited(true, false);
        const auto laidOut = layOutBridgeAgain(m_modelContext, bridgeId);
        if (!laidOut)
            return;
        followPier(*laidOut, offset);
        refreshScreenAndReselect();
    });
    const auto diaphragm = addProperty(DiaphragmWidthName, Dom(model->diaphragmWidth()), Property::ReadWrite);
    diaphragm->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onContinuityPropertyChanging(p, v, cancel);
    });
    diaphragm->bindChanged(this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
}

PierAttributesViewModel::~PierAttributesViewModel() = default;

std::shared_ptr<mc::IBridgeModelComponent> PierAttributesViewModel::pierModel() const
{
    const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(cachedFeature());
    return part && part->classType() == ClassType_Pier ? part : nullptr;
}

std::shared_ptr<mc::IFeature> PierAttributesViewModel::featureModel() const
{
    return pierModel();
}

void PierAttributesViewModel::followPier(const mc::IBridgeModel& bridge, double offset)
{
    double nearest = INFINITY;
    for (const auto& pier : bridge.piers())
        if (std::abs(pier->offset() - offset) < nearest) {
            nearest = std::abs(pier->offset() - offset);
            m_activeFeature = pier->id();
        }
}

std::string PierAttributesViewModel::featureName() const
{
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    if (m_typeName.empty())
        return ToUtf8(pier->name());
    return placedPartName(bridge->piers(), m_activeFeature, m_typeName);
}

void PierAttributesViewModel::onOffsetPropertyChanging(const Property*, const Dom& value, bool* cancel)
{
    refuseUnless(value, cancel, [this](double offset) {
        const auto pier = pierModel();
        const auto bridge = pier ? pier->bridgeModel() : nullptr;
        return bridge ? checkOffsetOnBridge(*bridge, m_activeFeature, offset) : BridgeValueCheck{};
    });
}

BridgeValueCheck PierAttributesViewModel::checkOffsetOnBridge(const mc::IBridgeModel& bridge, const ClassFeatureID& pier,
                                                              double offset)
{
    double start = 0.0, end = 0.0;
    for (const auto& abutment : bridge.abutments())
        (abutment->isStartAbutment() ? start : end) = abutment->offset();
    std::vector<double> others;
    for (const auto& other : bridge.piers())
        if (other->id() != pier)
            others.push_back(other->offset());
    return checkPierOffset(offset, bridge.length(), start, end, others);
}

void PierAttributesViewModel::onContinuityPropertyChanging(const Property*, const Dom& value, bool* cancel)
{
    refuseUnless(value, cancel, checkDiaphragmWidth);
}

// The panel saves at once: a value waits in the pending values only for the
// length of its own edit.
void PierAttributesViewModel::onPropertyChanged(const Property* property, const Dom& value)
{
    if (m_updating || !property)
        return;
    m_pendingValues[property->getName()] = value;
    saveModel(false, false);
}

void PierAttributesViewModel::saveModel(bool reselect, bool /*commitRoad*/)
{
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge) {
        m_pendingValues.clear();
        return;
    }
    int changes = pier->isModified() ? 1 : 0;
    for (const auto& [key, value] : m_pendingValues) {
        if (key == DiaphragmWidthName) {
            const double width = value.asDouble(NAN);
            if (!pier->setDiaphragmWidth(width))
                continue;
            ++changes;
            // No diaphragm: the girders are continuous through the deck only.
            if (width == 0.0) {
                for (const auto& other : bridge->piers())
                    if (other->id() != m_activeFeature && other->setGirderContinuity(mc::BridgeModel::DeckOnly)
                        && other->getFeatureUpdate())
                        reselect = other->getFeatureUpdate()->commit() || reselect;
                pier->setGirderContinuity(mc::BridgeModel::DeckOnly);
            }
        } else if (key == Name) {
            pier->setFeatureAttribute(mc::FeatureAttribute::Name, QString::fromStdString(value.asString()).toStdWString());
        }
    }
    m_pendingValues.clear();
    if (!pier->isModified())
        return;
    bridge->update(false);
    bridge->updateSettings();
    if (mc::IFeatureUpdate* update = pier->getFeatureUpdate())
        update->commit();
    if (changes == 0) {
        createUndoPointOnly();
        return;
    }
    if (reselect)
        refreshScreenAndReselect();
    else
        refreshScreen();
}

void PierAttributesViewModel::refreshFromModel()
{
    StructureAttributesViewModelBase::refreshFromModel();
    const auto pier = pierModel();
    if (!pier)
        return;
    m_updating = true;
    setPropertyValue(OffsetName, Dom(pier->offset()));
    setPropertyValue(Name, Dom(featureName()));
    setPropertyValue(DiaphragmWidthName, Dom(pier->diaphragmWidth()));
    m_updating = false;
}

bool PierAttributesViewModel::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool)
{
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge)
        return false;
    return wholeBridgeAffected(*bridge, area, assets);
}

std::vector<NavigationEntry> PierAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                          std::string& selectedName,
                                                                          const std::string& keyPrefix,
                                                                          const std::string& titlePrefix)
{
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    const std::string idText = std::to_string(bridge->id().featureID);
    std::string name = ToUtf8(bridge->featureAttribute(mc::FeatureAttribute::Name));
    if (name.empty())
        name = titlePrefix + " " + idText;
    selectedKey = keyPrefix + idText;
    selectedName = name;
    return {{selectedKey, {name, bridge->id()}}};
}

std::vector<NavigationEntry> PierAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                           std::string& selectedName,
                                                                           const std::string& keyPrefix,
                                                                           const std::string& titlePrefix)
{
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    return placedPartNavigation(bridge->piers(), m_activeFeature, selectedKey, selectedName, keyPrefix, titlePrefix);
}

} // namespace BridgeViewModels
} // namespace kvon
