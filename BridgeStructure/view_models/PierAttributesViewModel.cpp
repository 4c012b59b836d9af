/*
 * Ties a pier's stored values to editable rows: a changing hook can refuse a value, and a changed
 * hook then either acts at once, as for the offset, or leaves the value to be written by
 * saveModel. Only the skew is stored; the azimuth is worked out from it and the road's bearing
 * whenever it is needed. m_updating is raised while the code itself sets rows, so that this is not
 * taken for a user's edit. A new layout of the bridge replaces its parts, so m_activeFeature has
 * to be moved to the new pier before the screen is refreshed.
 */
#include "PierAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"
#include "PierAngles.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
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

// These strings key the row, its marker where it has one, and the pending value that saveModel
// compares against; a row and its marker must share the same key.
const char* const PierAttributesViewModel::OffsetName = "Offset";
const char* const PierAttributesViewModel::SkewName = "Skew";
const char* const PierAttributesViewModel::AzimuthName = "Azimuth";
const char* const PierAttributesViewModel::DiaphragmWidthName = "DiaphragmWidth";
// Published only: the list has no such row (the column's height is the layout's).
const char* const PierAttributesViewModel::PierHeight = "PierHeight";

PierAttributesViewModel::PierAttributesViewModel(int64_t modelContext, const ClassFeatureID& pier,
                                                 const std::string& typeName)
    : ComponentAttributesViewModel(modelContext, pier, ParametricPartCatalog::Pier, typeName)
{
    const auto model = pierModel();
    if (!model)
        return; // no pier: only the component's rows
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(
        this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
    // The offset's changed hook is its own, not onPropertyChanged: the move is written straight
    // away, and saveModel has no branch for this key.
    const auto offset = addProperty(OffsetName, Dom(model->offset()), Property::ReadWrite);
    offset->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onOffsetPropertyChanging(p, v, cancel);
    });
    offset->bindChanged(this, [this](const Property* p, const Dom& v) { onOffsetPropertyChanged(p, v); });
    markers()->addProperty(OffsetName, Dom(0), Property::ReadWrite);
    // The azimuth's first value is derived from the skew, so the two rows agree from the start.
    // With a road bearing of 90 and a skew of 10 it is 90 - 90 - 10 = -10, shown as 350.
    const double skew = pierSkew();
    const std::pair<const char*, double> angles[] = {{SkewName, skew},
                                                     {AzimuthName, pierAzimuthFromSkew(roadBearing(), skew)}};
    for (const auto& [key, initial] : angles) {
        const auto angle = addProperty(key, Dom(initial), Property::ReadWrite);
        angle->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
            onAnglePropertyChanging(p, v, cancel);
        });
        // Each angle has two changed hooks: this one treats the value as an edit, the next one
        // only brings the other angle into line.
        angle->bindChanged(this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
        // Bound with the view model as owner, so the hook goes with it.
        angle->bindChanged(this, [this](const Property* p, const Dom& v) { coupleAngles(p, v); });
        markers()->addProperty(key, Dom(0), Property::ReadWrite);
    }
    const auto diaphragm = addProperty(DiaphragmWidthName, Dom(model->diaphragmWidth()), Property::ReadWrite);
    diaphragm->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onContinuityPropertyChanging(p, v, cancel);
    });
    diaphragm->bindChanged(this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
}

PierAttributesViewModel::~PierAttributesViewModel() = default;

std::shared_ptr<mc::IBridgeModelComponent> PierAttributesViewModel::pierModel() const
{
    // Null both for a feature that is no bridge component and for a component of another class, so
    // callers need just one test before they use the pier.
    const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(cachedFeature());
    return part && part->classType() == ClassType_Pier ? part : nullptr;
}

std::shared_ptr<mc::IFeature> PierAttributesViewModel::featureModel() const
{
    return pierModel();
}

void PierAttributesViewModel::onOffsetPropertyChanged(const Property* property, const Dom& value)
{
    // With m_updating raised, the row is only being filled from the model, by refreshFromModel for
    // instance; going on would write the offset back and lay the bridge out again for a mere
    // refresh.
    const auto pier = m_updating || !property || property->getName() != OffsetName ? nullptr : pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge)
        return;
    // The id is copied before anything is written, because the layout below is asked for by id and
    // replaces the bridge's parts.
    const ClassFeatureID bridgeId = bridge->id();
    const double offset = value.asDouble(0.0);
    // The bridge is laid out around the pier where the user put it.
    if (!pier->setOffset(offset) || !pier->getFeatureUpdate() || !pier->getFeatureUpdate()->commit())
        return;
    bridge->markEdited(true, false);
    const auto laidOut = layOutBridgeAgain(m_modelContext, bridgeId);
    if (!laidOut)
        return;
    // m_activeFeature still names the pier from before the layout. It has to move to the new one
    // first, or the reselection would aim at a row that was replaced.
    followPier(*laidOut, offset);
    refreshScreenAndReselect();
}

// Girders no longer continuous over the pier stand apart there again: the
// groups that meet at it take the design standards' default end gap.
bool PierAttributesViewModel::resetGapsAtPier(const mc::IBridgeModel& bridge, const mc::IBridgeModelComponent& pier)
{
    const auto services = DynamicServiceManager::getService<mc::IBridgeServices>();
    // The settings record's own start value, where no standards answer.
    const double gap = services ? services->girderSegmentGroupSettings().values[4] : 0.1;
    // The station kept in the pier's definition comes first; without one, the pier's offset is
    // counted from the bridge's start station.
    const double station = pier.definition()["station"].asDouble(bridge.startStation() + pier.offset());
    // The squared distance is compared, so 1e-4 means within 0.01 of the pier: a group end 0.008
    // away (6.4e-5) meets it, one 0.02 away (4e-4) does not.
    const auto meets = [station](double at) { return (at - station) * (at - station) <= 1e-4; };
    bool changed = false;
    for (const auto& group : bridge.girderGroups()) {
        bool set = false;
        // A group that starts at the pier gets the start gap, one that ends there the end gap. The
        // setter stands left of the || so that it runs even when set is already true; the commit
        // below is ordered the same way.
        if (meets(group->startStation()))
            set = group->setStartGap(gap) || set;
        if (meets(group->endStation()))
            set = group->setEndGap(gap) || set;
        if (set && group->getFeatureUpdate())
            changed = group->getFeatureUpdate()->commit() || changed;
    }
    // True only when at least one group was committed, which tells saveModel that more than the
    // pier itself has changed.
    return changed;
}

double PierAttributesViewModel::pierSkew() const
{
    // A pier whose definition holds no skew counts as standing square to the road, with skew 0.
    const auto pier = pierModel();
    return pier ? pier->definition()["skew"].asDouble(0.0) : 0.0;
}

double PierAttributesViewModel::roadBearing() const
{
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!pier)
        return 0.0;
    const Dom definition = pier->definition();
    double heading = definition["roadHeading"].asDouble(NAN);
    // A pier laid out before it kept the road's heading: the bridge's line there.
    Vec3d before, after;
    const double station = definition["station"].asDouble(NAN);
    // The heading is taken from the chord between the points half a unit before and after the
    // pier. If either point can't be had, it stays NaN and the bearing falls back to 0.
    if (!std::isfinite(heading) && bridge && std::isfinite(station) && bridge->alignmentPoint(station - 0.5, before)
        && bridge->alignmentPoint(station + 0.5, after))
        heading = std::atan2(after.y - before.y, after.x - before.x) * 180.0 / M_PI;
    // The heading runs counterclockwise from the x axis and the bearing clockwise from the y axis,
    // hence 90 minus it: heading 0 gives 90, heading 90 gives 0. Heading 180 gives -90, which is
    // left unwrapped because the angle conversions wrap their own results.
    return std::isfinite(heading) ? 90.0 - heading : 0.0;
}

void PierAttributesViewModel::onAnglePropertyChanging(const Property* property, const Dom& value, bool* cancel)
{
    // With a road bearing of 90, an entered azimuth of 350 becomes 90 - 90 - 350 = -350, wrapped
    // to 10, and is judged as a skew of 10.
    const bool azimuth = property && property->getName() == AzimuthName;
    // An azimuth is judged by the skew it makes.
    refuseUnless(value, cancel, [this, azimuth](double degrees) {
        return checkAbutmentSkew(azimuth ? pierSkewFromAzimuth(roadBearing(), degrees) : degrees);
    });
}

void PierAttributesViewModel::coupleAngles(const Property* property, const Dom& value)
{
    if (!property || !value.isNumber())
        return;
    // Works in both directions: the row that changed is the source and its partner is recomputed.
    // Setting the partner calls this method again the other way round, and the comparison below
    // ends that exchange.
    const bool fromSkew = property->getName() == SkewName;
    const double bearing = roadBearing();
    const double other = fromSkew ? pierAzimuthFromSkew(bearing, value.asDouble(0.0))
                                  : pierSkewFromAzimuth(bearing, value.asDouble(0.0));
    const auto partner = getProperty(fromSkew ? AzimuthName : SkewName);
    if (!partner)
        return;
    // A partner without a number reads as NaN, fails the isfinite test and is therefore set. The
    // 1e-6 below is a squared difference, so angles within 0.001 degrees count as equal.
    const double shown = partner->getValue().asDouble(NAN);
    // The two conversions undo each other: within the tolerance neither
    // sets the other back. The partner only shows the same turn: not saved again.
    if (std::isfinite(shown) && (shown - other) * (shown - other) <= 1e-6)
        return;
    // The earlier state is restored, not simply cleared: when refreshFromModel sets an angle, this
    // runs inside it, and clearing the flag would make the rows it sets afterwards look like user
    // edits.
    const bool updating = m_updating;
    m_updating = true;
    partner->setValue(Dom(other));
    m_updating = updating;
}

void PierAttributesViewModel::followPier(const mc::IBridgeModel& bridge, double offset)
{
    // The ids from before the layout can't be used to find the pier again, so the one nearest the
    // known offset is taken. On a tie the first stays, and a bridge without piers leaves
    // m_activeFeature as it was.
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
    // Without a prefix the pier's own name is shown even if it is empty; with one, the name is
    // worked out from the pier's place among the bridge's piers.
    if (namePrefix().empty())
        return ToUtf8(pier->name());
    return placedPartName(bridge->piers(), m_activeFeature, namePrefix());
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
    // The conditional picks which variable is assigned, so one pass fills both. An abutment that
    // is missing leaves its offset at 0.
    for (const auto& abutment : bridge.abutments())
        (abutment->isStartAbutment() ? start : end) = abutment->offset();
    std::vector<double> others;
    // The pier being moved is left out; otherwise the place it is about to leave would count as a
    // neighbour.
    for (const auto& other : bridge.piers())
        if (other->id() != pier)
            others.push_back(other->offset());
    return checkPierOffset(offset, bridge.length(), start, end, others);
}

void PierAttributesViewModel::onContinuityPropertyChanging(const Property*, const Dom& value, bool* cancel)
{
    refuseUnless(value, cancel, checkDiaphragmWidth);
}

void PierAttributesViewModel::saveModel(bool reselect)
{
    // The size and the component's own values are written first; the pier is looked up afterwards,
    // and its isModified then covers what those calls changed on it.
    saveChosenSize(reselect);
    saveComponentValues();
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    if (!bridge) {
        m_pendingValues.clear();
        return;
    }
    // Counts changes that need the screen redrawn. A new name does not raise it, so a save that
    // only renames the pier ends with an undo point and no refresh.
    int changes = pier->isModified() ? 1 : 0;
    double turned = NAN;
    for (const auto& [key, value] : m_pendingValues) {
        if (key == DiaphragmWidthName) {
            const double width = value.asDouble(NAN);
            if (!pier->setDiaphragmWidth(width))
                continue;
            ++changes;
            // No diaphragm: the girders are continuous through the deck only.
            if (width == 0.0) {
                // The other piers are committed here one by one, as the commits further down cover
                // only this pier. Any that succeeds turns the plain refresh into one with
                // reselection.
                for (const auto& other : bridge->piers())
                    if (other->id() != m_activeFeature && other->setGirderContinuity(mc::BridgeModel::DeckOnly)
                        && other->getFeatureUpdate())
                        reselect = other->getFeatureUpdate()->commit() || reselect;
                pier->setGirderContinuity(mc::BridgeModel::DeckOnly);
                reselect = resetGapsAtPier(*bridge, *pier) || reselect;
            }
        } else if (key == Name) {
            pier->setFeatureAttribute(mc::FeatureAttribute::Name, QString::fromStdString(value.asString()).toStdWString());
        } else if (key == SkewName || key == AzimuthName) {
            const double degrees = value.asDouble(0.0);
            // An azimuth is converted here because the definition stores only the skew.
            turned = key == SkewName ? degrees : pierSkewFromAzimuth(roadBearing(), degrees);
        }
    }
    m_pendingValues.clear();
    // NaN means no angle was pending. The skew rule is applied once more before the value reaches
    // the definition.
    if (std::isfinite(turned) && checkAbutmentSkew(turned)) {
        // The pier keeps its skew under its place: the bridge is laid out
        // again with it turned, its parts new rows the view model follows.
        int place = 1;
        // Counts the piers ahead of this one: for the third pier the loop passes two and stops
        // with place at 3.
        for (const auto& other : bridge->piers()) {
            if (other->id() == m_activeFeature)
                break;
            ++place;
        }
        // Read before the layout, since the offset is what followPier uses to find this pier among
        // the new ones.
        const double offset = pier->offset();
        const bool changed = pier->setDefinitionValue("skew", Dom(turned));
        // A place already stored is kept; the counted one is written only where the definition has
        // none, and before the commit so that both go out together.
        if (pier->definition()["place"].asInt(0) < 1)
            pier->setDefinitionValue("place", Dom(int64_t(place)));
        // This commit also carries a new name or width set in the loop, hence the return. If the
        // skew did not change or the commit failed, control falls through to the ordinary path,
        // which still commits the other edits.
        if (changed && pier->getFeatureUpdate() && pier->getFeatureUpdate()->commit()) {
            bridge->markEdited(true, false);
            if (const auto laidOut = layOutBridgeAgain(m_modelContext, bridge->id()))
                followPier(*laidOut, offset);
            refreshScreenAndReselect();
            return;
        }
    }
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
    ComponentAttributesViewModel::refreshFromModel();
    const auto pier = pierModel();
    if (!pier)
        return;
    // Raised around all the rows: they show what the model holds and must not come back as edits.
    // Setting the offset without it would lay out the bridge again.
    m_updating = true;
    setPropertyValue(OffsetName, Dom(pier->offset()));
    setPropertyValue(SkewName, Dom(pierSkew()));
    // Computed from the model's skew, not from the skew row, so it is right whatever that row
    // showed before.
    setPropertyValue(AzimuthName, Dom(pierAzimuthFromSkew(roadBearing(), pierSkew())));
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
    // The whole bridge is reported, not just the pier, since moving or turning one pier lays out
    // all of it again.
    return wholeBridgeAffected(*bridge, area, assets);
}

std::vector<NavigationEntry> PierAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                          std::string& selectedName,
                                                                          const std::string& keyPrefix,
                                                                          const std::string& titlePrefix)
{
    // The bridges of the road that carries the pier's bridge.
    const auto pier = pierModel();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    return bridgeParentNavigation(bridge.get(), selectedKey, selectedName, keyPrefix, titlePrefix);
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
    // The siblings are the piers of the same bridge, this one included; m_activeFeature says which
    // entry is the selected one.
    return placedPartNavigation(bridge->piers(), m_activeFeature, selectedKey, selectedName, keyPrefix, titlePrefix);
}

} // namespace BridgeViewModels
} // namespace kvon
