/*
 * Edits the offset and skew of one pier, pier foundation or abutment and writes them back on
 * commit. The constructor reads the part, its bridge and road; only if all are found does the
 * controller become active, and otherwise the calls do nothing or answer false. Edits change the
 * controller's own values and are told to the view, with the model untouched until commit. Commit
 * checks the offset, writes through the part's panel view model and then follows the part to its
 * resulting row. Offsets are measured from the bridge start, or from the pier for a foundation.
 */
#include "BridgeCompEditorController.h"

#include "StationValidators.h"
#include "StructureStationGeometryDetailsProvider.h"

#include <BridgeStructure/view_models/AbutmentAttributesViewModel.h>
#include <BridgeStructure/view_models/BridgeValueRules.h>
#include <BridgeStructure/view_models/PierAttributesViewModel.h>
#include <BridgeStructure/view_models/PierFoundationAttributesViewModel.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>

#include <cmath>

namespace kvon {

namespace mc = ModelCore;
using BridgeViewModels::AbutmentAttributesViewModel;
using BridgeViewModels::PierAttributesViewModel;
using BridgeViewModels::PierFoundationAttributesViewModel;

namespace {

// The controller and its view hold the skew in radians, the panel view models in degrees. These
// convert on reading and writing: 30 degrees is about 0.5236 radians.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

// Lets the view check an offset without knowing the rules. The range is handed to the base class,
// while the verdict comes from the controller, so the validator refuses once it has no owner.
class BridgeCompEditorController::BridgeEditorParameterValidator
    : public station_validators::Parameter<BridgeCompEditorController> {
public:
    // The maximum comes before the minimum here, the reverse of the base class, so that the
    // minimum can default to zero.
    BridgeEditorParameterValidator(StructureParameterType type, const BridgeCompEditorController* owner,
                                   double maximum, double minimum = 0.0)
        : Parameter(type, owner, minimum, maximum)
    {
    }
    bool validate(double x) const override { return m_owner && m_owner->validateOffset(x, m_type); }
};

class BridgeCompEditorController::BridgeProposalValidator
    : public station_validators::Proposal<BridgeCompEditorController> {
public:
    using Proposal::Proposal;
};

// Gives how far a foundation may lie from its pier and still be on the bridge. For a pier at 30 on
// a bridge of length 100 the range is -30 to 70.
void BridgeCompEditorController::GetDeltaMovePierFoundation(double& maxDelta, double& minDelta,
                                                            const mc::IBridgeModelComponent*,
                                                            const mc::IBridgeModelComponent& pier)
{
    const auto bridge = pier.bridgeModel();
    maxDelta = (bridge ? bridge->length() : 0.0) - pier.offset();
    minDelta = -pier.offset();
}

BridgeCompEditorController::BridgeCompEditorController(int64_t context, const ClassFeatureID& componentId)
    : m_context(context), m_componentId(componentId)
{
    // A feature that is missing or no bridge component gives kind None, which the next test turns
    // away.
    const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(context, componentId));
    const mc::FeatureType kind = part ? mc::StructureFeatureType(part->classType()) : mc::FeatureType_None;
    if (kind != mc::FeatureType_Pier && kind != mc::FeatureType_Foundation && kind != mc::FeatureType_Abutment)
        return;
    const auto bridge = part->bridgeModel();
    const auto road = bridge ? bridge->hostRoadModel() : nullptr;
    if (!road)
        return;
    m_kind = kind;
    // The edited part is first in the list; a pier adds the foundations under it further down.
    m_edited.emplace_back(componentId);
    m_start = bridge->startStation();
    m_end = bridge->endStation();
    m_length = bridge->length();
    m_bridgeId = bridge->id();
    m_bridgeName = bridge->featureAttribute(mc::FeatureAttribute::Name);
    m_roadId = road->id();
    m_localTransforms = makeRoadLocalTransforms(*road);
    m_provider = std::make_shared<StructureStationGeometryDetailsProvider>(road.get(), ClassFeatureID(-1, -1), 0.0, 0.0);
    m_proposalValidator = std::make_shared<BridgeProposalValidator>(this);
    if (kind == mc::FeatureType_Abutment) {
        // An abutment's offset cannot be edited, so no offset validator is made. Code that uses
        // the validator must therefore test m_offsetEditable first.
        m_componentName = L"Abutment";
        m_offsetEditable = false;
        m_offset = -1.0;
        AbutmentAttributesViewModel abutment(context, componentId, std::string());
        m_skew = abutment.getPropertyValue(AbutmentAttributesViewModel::SkewName).asDouble(0.0) * kRadiansPerDegree;
    } else if (kind == mc::FeatureType_Pier) {
        m_componentName = L"Pier";
        m_offset = part->offset();
        for (const auto& pier : bridge->piers())
            m_pierOffsets.push_back(pier->offset());
        for (const auto& foundation : bridge->pierFoundations()) {
            // A foundation is matched to its pier through its view model, and only those whose
            // pier is the edited one are added.
            PierFoundationAttributesViewModel under(context, foundation->id(), std::string());
            const auto pier = under.pierModel();
            if (pier && pier->id() == componentId)
                m_edited.emplace_back(foundation->id());
        }
        PierAttributesViewModel pier(context, componentId, std::string());
        m_skew = pier.getPropertyValue(PierAttributesViewModel::SkewName).asDouble(0.0) * kRadiansPerDegree;
        m_offsetValidator = std::make_shared<BridgeEditorParameterValidator>(PierOffset, this, m_length);
    } else {
        m_componentName = L"Pier Foundation";
        PierFoundationAttributesViewModel foundation(context, componentId, std::string());
        const auto pier = foundation.pierModel();
        // A foundation without its pier has no place along the bridge.
        if (!pier)
            return;
        // Needed to turn the foundation's offset into a station: with the bridge starting at 1000,
        // the pier at 30 and an offset of 2, the station is 1032.
        m_pierOffset = pier->offset();
        double maxDelta = 0.0, minDelta = 0.0;
        GetDeltaMovePierFoundation(maxDelta, minDelta, part.get(), *pier);
        m_offset = foundation.getPropertyValue(PierFoundationAttributesViewModel::LongitudinalOffsetFromPier).asDouble(0.0);
        m_skew = foundation.getPropertyValue(PierFoundationAttributesViewModel::SkewName).asDouble(0.0) * kRadiansPerDegree;
        m_offsetValidator = std::make_shared<BridgeEditorParameterValidator>(PierFoundationOffset, this, maxDelta,
                                                                             minDelta);
    }
    // The saved values are what commit compares the offset with and what it returns to when a
    // write fails.
    m_savedOffset = m_offset;
    m_savedSkew = m_skew;
    // Set last, so each early return above leaves the controller inactive.
    m_setUp = true;
}

BridgeCompEditorController::~BridgeCompEditorController()
{
    // The validators are shared with the view and can outlive this object, so their link to it is
    // cut before it goes.
    station_validators::detachFrom(m_offsetValidator, this);
    station_validators::detachFrom(m_proposalValidator, this);
}

std::shared_ptr<IStructureParameterValidator> BridgeCompEditorController::offsetValidator() const
{
    return m_offsetValidator;
}

std::shared_ptr<IStructureProposalValidator> BridgeCompEditorController::proposalValidator() const
{
    return m_proposalValidator;
}

std::shared_ptr<mc::IBridgeModel> BridgeCompEditorController::bridgeModel() const
{
    return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(m_context, m_bridgeId);
}

void BridgeCompEditorController::initialize(IStructureCompEditorView* view)
{
    // The view is kept even when the controller is not set up, but it is then told nothing.
    m_view = view;
    if (!m_view || !m_setUp)
        return;
    m_view->setLocalTransforms(m_localTransforms.get());
    m_view->setGeometryDetailsProvider(m_provider);
    m_view->setProposalValidator(m_proposalValidator);
    m_view->setOffsetValidator(m_offsetValidator);
    m_view->setEditedObjects(m_edited);
    m_view->setStructureName(m_bridgeName);
    m_view->setComponentName(m_componentName);
    m_view->setStructureId(m_bridgeId);
    m_view->skewChanged(m_skew);
    m_view->setOffsetEditable(m_offsetEditable);
    m_view->setIsPier(m_kind == mc::FeatureType_Pier);
    // The stored offset is announced as valid without being checked. For an abutment the station
    // is the bridge start and the flag is false.
    if (m_offsetEditable)
        m_view->offsetChanged(m_offset, m_start + m_offset + m_pierOffset, true);
    else
        m_view->offsetChanged(m_offset, m_start, false);
    m_view->setStructureStartStation(m_start);
    m_view->setStructureEndStation(m_end);
    m_view->setPierOffsets(m_pierOffsets);
}

// Sends the current m_offset, so callers must store the new offset first.
void BridgeCompEditorController::tellOffset(double station, bool valid)
{
    if (m_view)
        m_view->offsetChanged(m_offset, station, valid);
}

void BridgeCompEditorController::updateOffset(double offset)
{
    if (!m_setUp)
        return;
    if (!m_offsetEditable) {
        tellOffset(0.0, false);
        return;
    }
    // No number is no offset: it would be stored as one.
    if (!std::isfinite(offset))
        return;
    // The offset is taken even when the check refuses it, so the view can show it as invalid.
    // Commit checks again and will not write it.
    m_offset = offset;
    tellOffset(m_start + offset + m_pierOffset, validateOffset(offset, m_offsetValidator->parameterType()));
}

void BridgeCompEditorController::updateOffset(const Vec3d& point)
{
    if (!m_setUp)
        return;
    if (!m_offsetEditable) {
        tellOffset(0.0, false);
        return;
    }
    // The picked point's station on the road; off the road, nothing changes.
    double station = 0.0;
    if (!m_provider || !m_provider->pointToStation(point, station) || !std::isfinite(station))
        return;
    // The reverse of the station sum: 1032 on a bridge starting at 1000 with the pier at 30 gives
    // an offset of 2.
    m_offset = station - m_start - m_pierOffset;
    tellOffset(station, validateOffset(m_offset, m_offsetValidator->parameterType()));
}

void BridgeCompEditorController::updateSkew(double skewRadians)
{
    if (!m_setUp || !std::isfinite(skewRadians))
        return;
    // The skew is not checked here; the part's view model may refuse it at commit. The flag is
    // raised even when the value is the same as before.
    m_skew = skewRadians;
    m_skewChanged = true;
    if (m_view)
        m_view->skewChanged(m_skew);
}

// Chooses the rule by part and parameter type, which must agree: a pier offset asked of a
// foundation is refused. Each call replaces the kept refusal text, and it stays empty when no rule
// was reached.
bool BridgeCompEditorController::validateOffset(double offset, StructureParameterType type) const
{
    m_refusal.clear();
    if (!m_setUp || !std::isfinite(offset))
        return false;
    BridgeViewModels::BridgeValueCheck check;
    if (type == PierFoundationOffset && m_kind == mc::FeatureType_Foundation) {
        check = BridgeViewModels::checkFoundationOffset(offset, m_pierOffset, m_length);
    } else if (type == PierOffset && m_kind == mc::FeatureType_Pier) {
        // The bridge is fetched anew because the pier rule is checked against the bridge as it
        // stands now, not as it was at construction.
        const auto bridge = bridgeModel();
        if (!bridge)
            return false;
        check = PierAttributesViewModel::checkOffsetOnBridge(*bridge, m_componentId, offset);
    } else {
        return false;
    }
    m_refusal = check.message;
    return check.accepted;
}

bool BridgeCompEditorController::isComplete() const
{
    if (!m_setUp)
        return false;
    // An abutment has no offset to check, so it is complete as soon as it is set up.
    return !m_offsetEditable || validateOffset(m_offset, m_offsetValidator->parameterType());
}

// Each value through the panel logic of its part, which checks it again
// and lays the bridge out around it.
bool BridgeCompEditorController::writeBack()
{
    // An untouched offset is not written again; the comparison is exact because the saved value is
    // a plain copy.
    const bool offsetChanged = m_offsetEditable && m_offset != m_savedOffset;
    const double degrees = m_skew * kDegreesPerRadian;
    // Replaces the text left by the earlier check with the view model's own reason.
    const auto refuse = [this](const std::string& why) {
        m_refusal = why;
        return false;
    };
    if (m_kind == mc::FeatureType_Pier) {
        PierAttributesViewModel pier(m_context, m_componentId, std::string());
        if (m_skewChanged && !pier.setPropertyValue(PierAttributesViewModel::SkewName, Dom(degrees)))
            return refuse(pier.lastRefusal());
        // The panel's view model holds the turn until it is saved.
        if (pier.hasPendingChanges())
            pier.saveModel(false);
        // A turned pier is laid out again in a new row: its offset is set on
        // the row the panel followed.
        PierAttributesViewModel moved(m_context, pier.activeFeature(), std::string());
        if (offsetChanged && !moved.setPropertyValue(PierAttributesViewModel::OffsetName, Dom(m_offset)))
            return refuse(moved.lastRefusal());
        m_result = moved.activeFeature();
    } else if (m_kind == mc::FeatureType_Foundation) {
        PierFoundationAttributesViewModel foundation(m_context, m_componentId, std::string());
        if (m_skewChanged && !foundation.setPropertyValue(PierFoundationAttributesViewModel::SkewName, Dom(degrees)))
            return refuse(foundation.lastRefusal());
        // Both values go into the same view model before it is saved, unlike a pier, where the
        // skew is saved first.
        if (offsetChanged
            && !foundation.setPropertyValue(PierFoundationAttributesViewModel::LongitudinalOffsetFromPier, Dom(m_offset)))
            return refuse(foundation.lastRefusal());
        if (foundation.hasPendingChanges())
            foundation.saveModel(false);
        // The view model can end up on another row than the one it was opened with, so its active
        // feature is taken as the result.
        m_result = foundation.activeFeature();
    } else {
        AbutmentAttributesViewModel abutment(m_context, m_componentId, std::string());
        if (m_skewChanged && !abutment.setPropertyValue(AbutmentAttributesViewModel::SkewName, Dom(degrees)))
            return refuse(abutment.lastRefusal());
        // The panel's view model holds the skew until it is saved.
        if (abutment.hasPendingChanges())
            abutment.saveModel(false);
        m_result = abutment.activeFeature();
    }
    // The part as the model holds it now: a write that did not land leaves
    // no part at the new offset.
    const auto written = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(m_context, m_result));
    if (!written)
        return false;
    // A pier's offset is read back and may differ by rounding up to 1e-6. For the other kinds it
    // is enough that the part is found.
    if (offsetChanged && m_kind == mc::FeatureType_Pier && std::abs(written->offset() - m_offset) > 1e-6)
        return false;
    return true;
}

// Returns the id of the written part, or the none id when nothing is accepted. The reference
// points into this object, so copy it if it must outlast the controller or the next commit.
const ClassFeatureID& BridgeCompEditorController::commit()
{
    // An incomplete edit stops here with the entered values kept, so the user can correct them; a
    // failed write resets them instead.
    if (!isComplete())
        return m_noneId;
    if (!writeBack()) {
        KVON_LOG(Log::Warning, L"Bridge part " << m_componentId.featureID << L" could not be written");
        // The values stand as they were saved.
        m_offset = m_savedOffset;
        m_skew = m_savedSkew;
        m_skewChanged = false;
        if (m_view) {
            m_view->skewChanged(m_skew);
            tellOffset(m_offsetEditable ? m_start + m_offset + m_pierOffset : m_start, m_offsetEditable);
        }
        return m_noneId;
    }
    // The part lives on in its new row.
    m_componentId = m_result;
    // The written values become the new baseline, so a second commit writes only what has changed
    // since.
    m_savedOffset = m_offset;
    m_savedSkew = m_skew;
    m_skewChanged = false;
    return m_result;
}

// Adds the class ids the bridge reports and its road's class, if it has a road. When no bridge is
// found the set is left as it was.
bool BridgeCompEditorController::getAffectedClassIds(std::set<short>& classIds)
{
    const auto bridge = m_bridgeId.featureID == -1 ? nullptr : bridgeModel();
    if (!bridge)
        return false;
    bridge->addAffectedClassIDs(classIds);
    if (const auto road = bridge->hostRoadModel())
        classIds.insert(road->id().classID);
    return true;
}

} // namespace kvon
