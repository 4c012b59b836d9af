/*
 * Presents a pier foundation's height, two offsets and skew as rows driven by one table that pairs
 * each row's key with its stored key; the constructor, the refresh and the save all walk it. A
 * foundation is tied to its pier by place, a number counted from 1, and not by an id. Names,
 * navigation and finding the foundation again after a layout all rest on that number. A save
 * commits the foundation first, then has the bridge laid out again if its placement changed, and
 * last moves m_activeFeature to the new row.
 */
#include "PierFoundationAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;
using FoundationVM = PierFoundationAttributesViewModel;

const char* const FoundationVM::SkewName = "Skew";
const char* const FoundationVM::HeightAboveGround = "HeightAboveGround";
const char* const FoundationVM::LateralOffsetFromPier = "LateralOffsetFromPier";
const char* const FoundationVM::LongitudinalOffsetFromPier = "LongitudinalOffsetFromPier";

namespace {

// The panel's keys, in the panel's order, and where the foundation's
// "Definition" keeps them.
const std::pair<const char*, const char*> kFoundationVmPlacement[] = {
    {FoundationVM::HeightAboveGround, "heightAboveGround"},
    {FoundationVM::LateralOffsetFromPier, "lateralOffset"},
    {FoundationVM::LongitudinalOffsetFromPier, "longitudinalOffset"},
    {FoundationVM::SkewName, "skew"}};


// A footing laid out before it kept its placement stands as the layout's
// defaults put it.
double foundationVmValue(const Dom& definition, const char* stored)
{
    // Only the height has a default other than 0, taken from a freshly made BridgeLayout. Building
    // a std::string makes this a comparison of text, not of pointers.
    const double fallback = std::string(stored) == "heightAboveGround"
                                ? mc::BridgeLayout().footingHeightAboveGround
                                : 0.0;
    return definition[stored].asDouble(fallback);
}

// The place (1 first) of the pier a foundation stands under: what its
// definition says, else its place among the bridge's foundations.
int foundationVmPlace(const mc::IBridgeModel& bridge, const mc::IBridgeModelComponent& foundation)
{
    // The stored place wins because counting goes wrong once a pier has no foundation: with
    // foundations under piers 1 and 3 only, the second one counts as 2 but stores 3.
    const int64_t stored = foundation.definition()["place"].asInt(0);
    if (stored >= 1)
        return int(stored);
    int place = 1;
    for (const auto& other : bridge.pierFoundations()) {
        if (other->id() == foundation.id())
            return place;
        ++place;
    }
    // Zero stands for not found. It lies below the first place, so the range tests in pierModel
    // and in the sibling list reject it.
    return 0;
}

} // namespace

PierFoundationAttributesViewModel::PierFoundationAttributesViewModel(int64_t modelContext,
                                                                     const ClassFeatureID& foundation,
                                                                     const std::string& typeName)
    : ComponentAttributesViewModel(modelContext, foundation, ParametricPartCatalog::Foundation, typeName)
{
    const auto model = foundationModel();
    // The bridge is required as well as the foundation, since the default name needs the place
    // among its piers.
    if (!model || !model->bridgeModel())
        return; // only the component's rows
    // One handler serves the name and all placement rows; saveModel later tells them apart by key.
    const auto changed = [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); };
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(this, changed);
    const Dom definition = model->definition();
    // The pairs come from the table, so an entry added there gets its row, hooks and marker here,
    // and is refreshed and saved, without further code. Its value is judged by
    // checkFoundationPlacement unless its key is SkewName.
    for (const auto& [key, stored] : kFoundationVmPlacement) {
        const auto property = addProperty(key, Dom(foundationVmValue(definition, stored)), Property::ReadWrite);
        property->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
            onPropertyChanging(p, v, cancel);
        });
        property->bindChanged(this, changed);
        markers()->addProperty(key, Dom(0), Property::ReadWrite);
    }
}

PierFoundationAttributesViewModel::~PierFoundationAttributesViewModel() = default;

std::shared_ptr<mc::IBridgeModelComponent> PierFoundationAttributesViewModel::foundationModel() const
{
    // Gives null for a feature of any other class too, so a non-null result is known to be a pier
    // foundation.
    const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(cachedFeature());
    return part && part->classType() == ClassType_PierFoundation ? part : nullptr;
}

std::shared_ptr<mc::IFeature> PierFoundationAttributesViewModel::featureModel() const
{
    return foundationModel();
}

std::shared_ptr<mc::IBridgeModelComponent> PierFoundationAttributesViewModel::pierModel(int* place) const
{
    const auto foundation = foundationModel();
    const auto bridge = foundation ? foundation->bridgeModel() : nullptr;
    if (!bridge)
        return nullptr;
    const int at = foundationVmPlace(*bridge, *foundation);
    const auto piers = bridge->piers();
    // A stored place can exceed the number of piers the bridge has now, so both ends are tested
    // before it is used as an index.
    if (at < 1 || at > int(piers.size()))
        return nullptr;
    // Written only on success; on every null return the caller's variable keeps its value.
    if (place)
        *place = at;
    // Places count from 1 and the vector from 0, so place 3 is element 2.
    return piers[size_t(at - 1)];
}

std::string PierFoundationAttributesViewModel::featureName() const
{
    const auto foundation = foundationModel();
    int place = 0;
    // This call also fills in the place used below. A foundation with no pier at its place gets an
    // empty name, even if it has one of its own.
    if (!foundation || !pierModel(&place))
        return {};
    const std::string own = ToUtf8(foundation->name());
    if (!own.empty() || namePrefix().empty())
        return own;
    // The number is the pier's place, not a count of foundations: with prefix "Foundation", the
    // one under pier 3 is "Foundation 3" even when pier 2 has none.
    return namePrefix() + " " + std::to_string(place);
}

void PierFoundationAttributesViewModel::onPropertyChanging(const Property* property, const Dom& value, bool* cancel)
{
    // The skew has its own rule; the height and both offsets share the placement rule.
    if (property)
        refuseUnless(value, cancel, property->getName() == SkewName ? checkAbutmentSkew : checkFoundationPlacement);
}

void PierFoundationAttributesViewModel::saveModel(bool reselect)
{
    saveChosenSize(reselect);
    saveComponentValues();
    const auto foundation = foundationModel();
    const auto bridge = foundation ? foundation->bridgeModel() : nullptr;
    if (!bridge) {
        m_pendingValues.clear();
        return;
    }
    // Worked out before the commit and the layout, while this foundation is still among the
    // bridge's own; it is the only link to its successor afterwards.
    const int place = foundationVmPlace(*bridge, *foundation);
    bool placement = false;
    for (const auto& [key, value] : m_pendingValues) {
        if (key == Name) {
            foundation->setFeatureAttribute(mc::FeatureAttribute::Name,
                                            QString::fromStdString(value.asString()).toStdWString());
            continue;
        }
        // The setter stands left of the || so that it runs for each pending value, even after an
        // earlier one has already raised placement.
        for (const auto& [panelKey, stored] : kFoundationVmPlacement)
            if (key == panelKey)
                placement = foundation->setDefinitionValue(stored, Dom(value.asDouble(0.0))) || placement;
    }
    m_pendingValues.clear();
    if (!foundation->isModified())
        return;
    // A footing laid out before it kept its place learns it now, so the new
    // layout finds it under the same pier.
    if (placement && foundation->definition()["place"].asInt(0) < 1)
        foundation->setDefinitionValue("place", Dom(place));
    // Committed ahead of the layout, which is asked for by the bridge's id and not handed the
    // edited foundation.
    if (mc::IFeatureUpdate* update = foundation->getFeatureUpdate())
        update->commit();
    // A new name or other change outside the placement leaves the bridge's geometry alone, so an
    // undo point is enough and no layout is run.
    if (!placement) {
        createUndoPointOnly();
        return;
    }
    // The bridge is laid out again with the footing's new placement (the
    // column follows its top); its parts are new rows, and the view model
    // follows the foundation under the same pier.
    if (const auto laid = layOutBridgeAgain(m_modelContext, bridge->id()))
        for (const auto& other : laid->pierFoundations())
            if (foundationVmPlace(*laid, *other) == place)
                m_activeFeature = other->id();
    // The selected row is gone: the selection follows to the new one.
    (void)reselect;
    // Reached even when no layout came back; m_activeFeature then still names the old foundation.
    refreshScreenAndReselect();
}

void PierFoundationAttributesViewModel::refreshFromModel()
{
    ComponentAttributesViewModel::refreshFromModel();
    const auto foundation = foundationModel();
    if (!foundation)
        return;
    // Raised while the rows are filled from the model, so that the values set here are not taken
    // for edits.
    m_updating = true;
    const Dom definition = foundation->definition();
    for (const auto& [key, stored] : kFoundationVmPlacement)
        setPropertyValue(key, Dom(foundationVmValue(definition, stored)));
    setPropertyValue(Name, Dom(featureName()));
    m_updating = false;
}

bool PierFoundationAttributesViewModel::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool)
{
    const auto foundation = foundationModel();
    const auto bridge = foundation ? foundation->bridgeModel() : nullptr;
    // The whole bridge counts as affected, because a new placement lays out all of it again.
    return bridge && wholeBridgeAffected(*bridge, area, assets);
}

std::vector<NavigationEntry> PierFoundationAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                                    std::string& selectedName,
                                                                                    const std::string& keyPrefix,
                                                                                    const std::string& titlePrefix)
{
    const auto foundation = foundationModel();
    const auto bridge = foundation ? foundation->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    // The parents offered are the bridge's piers, with the one this foundation stands under as the
    // selected one; when there is none, an empty id is passed instead.
    const auto pier = pierModel();
    return placedPartNavigation(bridge->piers(), pier ? pier->id() : ClassFeatureID(), selectedKey, selectedName,
                                keyPrefix, titlePrefix);
}

std::vector<NavigationEntry> PierFoundationAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                                     std::string& selectedName,
                                                                                     const std::string& keyPrefix,
                                                                                     const std::string& titlePrefix)
{
    const auto foundation = foundationModel();
    const auto bridge = foundation ? foundation->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    // Numbered by their pier's place: a pier without a foundation leaves a gap.
    std::map<int, std::shared_ptr<mc::IBridgeModelComponent>> byPlace;
    // If two foundations claim the same place, emplace keeps the first and the later one gets no
    // entry. The map also puts the entries in order of place, whatever order the bridge lists them
    // in.
    for (const auto& other : bridge->pierFoundations())
        byPlace.emplace(foundationVmPlace(*bridge, *other), other);
    std::vector<NavigationEntry> out;
    const int piers = int(bridge->piers().size());
    for (const auto& [place, other] : byPlace) {
        // Drops foundations whose place is unknown (0) or lies beyond the last pier.
        if (place < 1 || place > piers)
            continue;
        const std::string number = std::to_string(place);
        std::string name = ToUtf8(other->name());
        if (name.empty())
            name = titlePrefix + " " + number;
        out.push_back({keyPrefix + number, {name, other->id()}});
        // The selected key and name are written only when this foundation is in the list;
        // otherwise the caller's strings stay as they were.
        if (other->id() == m_activeFeature) {
            selectedKey = out.back().first;
            selectedName = name;
        }
    }
    return out;
}

} // namespace BridgeViewModels
} // namespace kvon
