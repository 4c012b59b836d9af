/*
 * Shows one bridge girder as panel rows and writes the edited rows back to the model. The
 * constructor builds a name row, two offset rows and a length row, then thickness and width rows
 * for the plates of a type 1 girder, and last the slice chooser. Edits are collected in the
 * pending values, and saveModel turns them into calls on the girder card's controllers or on the
 * plates before one commit. The refresh methods go the other way and copy model values into rows
 * that already exist. Plate rows are addressed throughout by a place (0 to 3) and a value (0 to
 * 5), which the helpers below turn into a field or a row key.
 */
#include "GirderAttributesViewModel.h"

#include "SliceChooser.h"
#include "SliceViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"
#include "GirderNames.h"

#include <BridgeStructure/object_cards/BridgeGirderObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardSummaryController.h>

#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;
namespace ppc = ParametricPartCatalog;
using GirderVM = GirderAttributesViewModel;

const char* const GirderVM::StartOffsetName = "StartOffset";
const char* const GirderVM::EndOffsetName = "EndOffset";
const char* const GirderVM::LengthName = "Length";
// The order is that of the place numbers 0 to 3 used by the plate helpers below.
const char* const GirderVM::PlateNames[4] = {"TopFlange", "BottomFlange", "StartWeb", "EndWeb"};
const char* const GirderVM::TopFlangeStartOffsetName = "TopFlangeStartOffset";
const char* const GirderVM::TopFlangeEndOffsetName = "TopFlangeEndOffset";
const char* const GirderVM::TopFlangeStartThicknessName = "TopFlangeStartThickness";
const char* const GirderVM::TopFlangeEndThicknessName = "TopFlangeEndThickness";
const char* const GirderVM::TopFlangeStartWidthName = "TopFlangeStartWidth";
const char* const GirderVM::TopFlangeEndWidthName = "TopFlangeEndWidth";
const char* const GirderVM::BottomFlangeStartOffsetName = "BottomFlangeStartOffset";
const char* const GirderVM::BottomFlangeEndOffsetName = "BottomFlangeEndOffset";
const char* const GirderVM::BottomFlangeStartThicknessName = "BottomFlangeStartThickness";
const char* const GirderVM::BottomFlangeEndThicknessName = "BottomFlangeEndThickness";
const char* const GirderVM::BottomFlangeStartWidthName = "BottomFlangeStartWidth";
const char* const GirderVM::BottomFlangeEndWidthName = "BottomFlangeEndWidth";
const char* const GirderVM::StartWebStartOffsetName = "StartWebStartOffset";
const char* const GirderVM::StartWebEndOffsetName = "StartWebEndOffset";
const char* const GirderVM::StartWebStartThicknessName = "StartWebStartThickness";
const char* const GirderVM::StartWebEndThicknessName = "StartWebEndThickness";
const char* const GirderVM::StartWebStartDepthName = "StartWebStartDepth";
const char* const GirderVM::StartWebEndDepthName = "StartWebEndDepth";
const char* const GirderVM::EndWebStartOffsetName = "EndWebStartOffset";
const char* const GirderVM::EndWebEndOffsetName = "EndWebEndOffset";
const char* const GirderVM::EndWebStartThicknessName = "EndWebStartThickness";
const char* const GirderVM::EndWebEndThicknessName = "EndWebEndThickness";
const char* const GirderVM::EndWebStartDepthName = "EndWebStartDepth";
const char* const GirderVM::EndWebEndDepthName = "EndWebEndDepth";

namespace {

// The shown plate of that place (top flange, bottom flange, first and second
// web); null where the girder has none.
mc::BridgeGirderPlate* girderVmPlate(mc::BridgeGirderPlates& plates, int place)
{
    // Places 2 and 3 both read the web list and differ only in the index taken: place 2 is
    // webs[0], place 3 is webs[1]. For the flanges just the first entry is reached, so a second
    // top flange gets no rows. The pointer goes into the caller's plates and is valid only as long
    // as they are, with the lists left unresized.
    std::vector<mc::BridgeGirderPlate>& list = place == 0 ? plates.topFlanges
                                               : place == 1 ? plates.bottomFlanges
                                                            : plates.webs;
    const size_t at = place == 3 ? 1 : 0;
    return at < list.size() ? &list[at] : nullptr;
}

double* girderVmPlateValue(mc::BridgeGirderPlate& plate, int value)
{
    // This order is shared with the columns of the key table in girderVmPlateKey and with
    // girderVmWritable; reordering one alone would pair a row with another field. The index isn't
    // checked, so callers must stay within 0 to 5.
    double* const fields[6] = {&plate.startOffset,    &plate.endOffset,  &plate.startThickness,
                               &plate.endThickness,   &plate.startWidth, &plate.endWidth};
    return fields[value];
}

std::string girderVmPlateKey(int place, int value)
{
    // Rows are places and columns are values: place 2, value 3 gives "StartWebEndThickness". For
    // webs the last two columns are named depths, though they carry the plate's startWidth and
    // endWidth, so place 3, value 5 ("EndWebEndDepth") is webs[1].endWidth.
    static const char* const table[4][6] = {
        {GirderVM::TopFlangeStartOffsetName, GirderVM::TopFlangeEndOffsetName, GirderVM::TopFlangeStartThicknessName, GirderVM::TopFlangeEndThicknessName, GirderVM::TopFlangeStartWidthName, GirderVM::TopFlangeEndWidthName},
        {GirderVM::BottomFlangeStartOffsetName, GirderVM::BottomFlangeEndOffsetName, GirderVM::BottomFlangeStartThicknessName, GirderVM::BottomFlangeEndThicknessName, GirderVM::BottomFlangeStartWidthName, GirderVM::BottomFlangeEndWidthName},
        {GirderVM::StartWebStartOffsetName, GirderVM::StartWebEndOffsetName, GirderVM::StartWebStartThicknessName, GirderVM::StartWebEndThicknessName, GirderVM::StartWebStartDepthName, GirderVM::StartWebEndDepthName},
        {GirderVM::EndWebStartOffsetName, GirderVM::EndWebEndOffsetName, GirderVM::EndWebStartThicknessName, GirderVM::EndWebEndThicknessName, GirderVM::EndWebStartDepthName, GirderVM::EndWebEndDepthName}};
    return table[place][value];
}

// The offsets (values 0 and 1) are the model's to change.
bool girderVmWritable(int value)
{
    // Values 2 to 5, the thicknesses and widths, can be typed. Building, refreshing and saving the
    // rows all ask here, so they agree on which rows are read only.
    return value >= 2;
}

// A girder of the girder catalogue (type 0) or a steel plate girder (any
// other, and one not found).
ppc::CatalogType girderVmCatalogType(int64_t modelContext, const ClassFeatureID& id)
{
    // This is a free function because its result is needed for the base class's constructor,
    // before the object's own girderModel can be used. It tests for type 0 only, while the plate
    // rows require exactly type 1: a girder of type 2 would get the steel plate catalogue but no
    // plate rows.
    const auto girder = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeGirder>(modelContext, id);
    return girder && girder->girderTypeNumber() == 0 ? ppc::Girder : ppc::SteelPlateGirder;
}

// Whether `current` differs from the size's `stored` values.
bool girderVmDiffers(const mc::IBridgeExtendedServices& services, const std::map<std::wstring, Dom>& stored,
                     const std::map<std::wstring, Dom>& current)
{
    std::map<std::wstring, Dom> differences;
    // A comparison that fails counts as no difference, so the size is then not shown as modified.
    return services.compareParameters(stored, current, differences) && !differences.empty();
}

} // namespace

GirderAttributesViewModel::GirderAttributesViewModel(int64_t modelContext, const ClassFeatureID& girder,
                                                     const std::map<std::string, std::string>& girderNames,
                                                     const std::string& typeName)
    // Its slices' card, a steel plate girder's too (sliced where its plates end).
    : ComponentAttributesViewModel(modelContext, girder, girderVmCatalogType(modelContext, girder), typeName,
                                   std::make_shared<SliceViewModel>(modelContext, girder))
    , m_girderNames(girderNames)
{
    // The type must be set before initSteelGirderProperties, which tests m_type to decide whether
    // there are plate rows.
    if (const auto model = girderModel())
        m_type = model->girderTypeNumber();
    initAttributeProperties();
    initSteelGirderProperties();
    // A sliced girder's panel chooses the slice its dimensions show.
    m_slices = std::make_unique<SliceChooser>(
        *this, "Girder", QCoreApplication::translate("GirderAttributesViewModel", "Whole girder").toStdString());
    // The chooser is kept only if there is a girder and addRows succeeded. Elsewhere a null
    // m_slices therefore means that there is no slice to choose, and it has to be tested before
    // use.
    if (!girderModel() || !m_slices->addRows())
        m_slices.reset();
}

GirderAttributesViewModel::~GirderAttributesViewModel() = default;

int64_t GirderAttributesViewModel::chosenSlice() const
{
    // Without a chooser the answer is -1, which stays distinct from the chooser's own numbers.
    return m_slices ? m_slices->chosenSlice() : -1;
}

std::shared_ptr<mc::IBridgeGirder> GirderAttributesViewModel::girderModel() const
{
    // Null when the cached feature is missing or isn't a girder, so each caller tests the result.
    return std::dynamic_pointer_cast<mc::IBridgeGirder>(cachedFeature());
}

std::shared_ptr<mc::IFeature> GirderAttributesViewModel::featureModel() const
{
    return girderModel();
}

void GirderAttributesViewModel::onValueChanging(const Dom& value, bool* cancel)
{
    // Bound to the number rows that can be edited, offsets and plate sizes alike; the name row has
    // no such check. A refused value is reported through cancel.
    refuseUnlessNonNegative(value, cancel);
}

void GirderAttributesViewModel::initAttributeProperties()
{
    const auto girder = girderModel();
    if (!girder)
        return; // only the common rows
    m_index = girder->indexInGroup();
    const auto group = girder->girderGroup();
    const int count = group ? static_cast<int>(group->girders().size()) : 0;
    // The first and the last girder of the group are exterior: with five girders these are indexes
    // 0 and 4, and a lone girder is both. Without a group the count is 0, and index 0 still
    // qualifies.
    m_exterior = m_index == 0 || m_index == count - 1;
    const auto changed = [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); };
    const auto changing = [this](const Property*, const Dom& v, bool* cancel) { onValueChanging(v, cancel); };
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(this, changed);
    for (const auto& [key, value] : {std::make_pair(StartOffsetName, girder->startOffset()),
                                     std::make_pair(EndOffsetName, girder->endOffset())}) {
        // Each of the two offsets gets the same pair of handlers and a marker under its own key.
        // The marker starts at 0.
        const auto property = addProperty(key, Dom(value), Property::ReadWrite);
        property->bindChanging(this, changing);
        property->bindChanged(this, changed);
        markers()->addProperty(key, Dom(0), Property::ReadWrite);
    }
    // The length is derived from the model, so its row is read only and has neither handlers nor a
    // marker.
    addProperty(LengthName, Dom(girderLength()), Property::Read);
}

void GirderAttributesViewModel::initSteelGirderProperties()
{
    const auto girder = girderModel();
    mc::BridgeGirderPlates plates;
    // Plates are read for type 1 only, and a girder that can't supply them simply has no plate
    // rows.
    if (!girder || m_type != 1 || !girder->girderPlates(plates))
        return;
    const auto changed = [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); };
    const auto changing = [this](const Property*, const Dom& v, bool* cancel) { onValueChanging(v, cancel); };
    for (int place = 0; place < 4; ++place) {
        mc::BridgeGirderPlate* plate = girderVmPlate(plates, place);
        if (!plate)
            continue;
        for (int value = 0; value < 6; ++value) {
            const bool writable = girderVmWritable(value);
            const auto property = addProperty(girderVmPlateKey(place, value), Dom(*girderVmPlateValue(*plate, value)),
                                              writable ? Property::ReadWrite : Property::Read);
            // The read-only offset rows stop here: no handlers and no marker, so they never bring
            // in a pending value through these bindings.
            if (!writable)
                continue;
            property->bindChanging(this, changing);
            property->bindChanged(this, changed);
            markers()->addProperty(property->getName(), Dom(0), Property::ReadWrite);
        }
    }
}

double GirderAttributesViewModel::girderLength() const
{
    const auto girder = girderModel();
    if (!girder)
        return 0.0;
    double length = 0.0;
    mc::BridgeModel::GirderDesignType design = mc::BridgeModel::GirderDesignNone;
    // The girder's own length is used if it is positive. The test is written as a negation so that
    // a NaN also falls through to the group's length. If the girder gives 0 and the group 42.5,
    // the result is 42.5; without a group it is 0.
    if (!girder->girderData(length, design) || !(length > 0.0)) {
        const auto group = girder->girderGroup();
        length = group ? group->length() : 0.0;
    }
    return length > 0.0 ? length : 0.0;
}

std::string GirderAttributesViewModel::getGirderName(const mc::IBridgeGirder& girder, const std::string& prefix) const
{
    // A name stored on the girder wins. Only an unnamed girder is named by its position, which
    // needs the group's count as well as its index.
    const std::string own = ToUtf8(girder.name());
    if (!own.empty())
        return own;
    const auto group = girder.girderGroup();
    const int count = group ? static_cast<int>(group->girders().size()) : 0;
    return positionalGirderName(girder.indexInGroup(), count, m_girderNames, prefix);
}

std::string GirderAttributesViewModel::featureName() const
{
    const auto girder = girderModel();
    if (!girder)
        return {};
    // With no name prefix the stored name is returned as it is, even if empty. Otherwise the
    // girder is looked up in its group by id and may get a positional name; a girder without a
    // group, or not found in it, yields an empty string.
    if (namePrefix().empty())
        return ToUtf8(girder->name());
    const auto group = girder->girderGroup();
    for (const auto& other : group ? group->girders() : std::vector<std::shared_ptr<mc::IBridgeGirder>>{})
        if (other->id() == m_activeFeature)
            return getGirderName(*other, namePrefix());
    return {};
}

bool GirderAttributesViewModel::saveSteelGirderProperty(mc::IBridgeGirder& girder,
                                                        const std::pair<std::string, Dom>& change)
{
    // The plates are read afresh, one field is replaced and the whole set is written back, so the
    // other plate values are kept. The result is false if the girder isn't type 1, the plate is
    // missing or the key belongs to no writable row.
    mc::BridgeGirderPlates plates;
    if (girder.girderTypeNumber() != 1 || !girder.girderPlates(plates))
        return false;
    for (int place = 0; place < 4; ++place)
        for (int value = 0; value < 6; ++value) {
            if (!girderVmWritable(value) || girderVmPlateKey(place, value) != change.first)
                continue;
            mc::BridgeGirderPlate* plate = girderVmPlate(plates, place);
            if (!plate)
                return false;
            *girderVmPlateValue(*plate, value) = change.second.asDouble(0.0);
            return girder.setGirderPlates(plates);
        }
    return false;
}

void GirderAttributesViewModel::saveModel(bool reselect)
{
    saveChosenSize(reselect);
    saveComponentValues();
    // The girder is taken after the size and the component values are saved, so that isModified
    // below also reflects what those two steps left on it.
    const auto girder = girderModel();
    const auto bridge = girder ? girder->bridgeModel() : nullptr;
    if (!girder) {
        // With no girder to write to, the pending edits are dropped and can't be applied by a
        // later save.
        m_pendingValues.clear();
        return;
    }
    // The girder card's controllers write the girder and commit it.
    BridgeGirderObjectCardController card(m_modelContext, girder->id(), nullptr);
    // Any change but a new name is a new girder to draw and measure.
    bool full = girder->isModified();
    bool renamed = false;
    // A rename leaves full as it was, while any other pending key sets it. With just a new name on
    // an unmodified girder, renamed is true and full false; adding a start offset makes both true.
    for (const auto& change : m_pendingValues) {
        const std::string& key = change.first;
        if (key == Name) {
            card.summaryController()->updateName(QString::fromStdString(change.second.asString()).toStdWString());
            renamed = true;
            continue;
        }
        full = true;
        if (key == StartOffsetName)
            card.attributesController()->updateStartLateralOffset(change.second.asDouble(0.0));
        else if (key == EndOffsetName)
            card.attributesController()->updateEndLateralOffset(change.second.asDouble(0.0));
        else
            saveSteelGirderProperty(*girder, change);
    }
    m_pendingValues.clear();
    // A commit needs a bridge and either a rename or a modified girder. Setting full isn't enough:
    // a pending value that left the girder unmodified ends here without a commit.
    if ((!renamed && !girder->isModified()) || !bridge)
        return;
    std::set<short> touched;
    BBox2d drawn;
    card.commit(touched, drawn, full);
    // After a rename alone an undo point is enough. The length row and the screen are brought up
    // to date only after a full commit.
    if (!full) {
        createUndoPointOnly();
        return;
    }
    setPropertyValueIgnoreReadOnly(LengthName, Dom(girderLength()));
    reselect ? refreshScreenAndReselect() : refreshScreen();
}

void GirderAttributesViewModel::refreshFromModel()
{
    ComponentAttributesViewModel::refreshFromModel();
    refreshAttributeProperties();
    refreshSteelGirderProperties();
    // The chooser is shown last, after the base class and this class have read their rows again.
    if (m_slices)
        m_slices->show();
}

void GirderAttributesViewModel::refreshAttributeProperties()
{
    const auto girder = girderModel();
    // The name row exists only if the girder was found at construction, so its absence means that
    // none of these rows were added.
    if (!girder || !getProperty(Name))
        return;
    const std::string name = featureName();
    const double length = girderLength();
    // The flag stays raised for all the writes below. Name and length are worked out beforehand,
    // and no return may be put between here and the line that lowers it.
    m_updating = true;
    setPropertyValue(Name, Dom(name));
    setPropertyValue(StartOffsetName, Dom(girder->startOffset()));
    setPropertyValue(EndOffsetName, Dom(girder->endOffset()));
    setPropertyValueIgnoreReadOnly(LengthName, Dom(length));
    m_updating = false;
}

void GirderAttributesViewModel::refreshSteelGirderProperties()
{
    const auto girder = girderModel();
    mc::BridgeGirderPlates plates;
    if (!girder || m_type != 1 || !girder->girderPlates(plates))
        return;
    m_updating = true;
    for (int place = 0; place < 4; ++place) {
        mc::BridgeGirderPlate* plate = girderVmPlate(plates, place);
        if (!plate)
            continue;
        for (int value = 0; value < 6; ++value) {
            const std::string key = girderVmPlateKey(place, value);
            const Dom shown(*girderVmPlateValue(*plate, value));
            // Rows are made only at construction. A plate the girder gained since then has no row
            // to write to and is skipped.
            if (!getProperty(key))
                continue;
            // A read-only row needs the other setter, the same split by value as when the rows
            // were built.
            if (girderVmWritable(value))
                setPropertyValue(key, shown);
            else
                setPropertyValueIgnoreReadOnly(key, shown);
        }
    }
    m_updating = false;
}

std::string GirderAttributesViewModel::getPartName(const mc::IFeature* feature, const std::string& sizeName)
{
    const auto* girder = dynamic_cast<const mc::IBridgeGirder*>(feature);
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    const std::map<std::wstring, Dom> own = girder ? girder->parametricValues() : std::map<std::wstring, Dom>();
    std::map<std::wstring, Dom> stored;
    // The emptiness test comes first and also covers a null girder, whose values are empty;
    // girder->id() is therefore not reached with a null pointer. A girder without values of its
    // own keeps the plain size name, and its slices aren't looked at.
    if (own.empty() || !services || !services->partParameters(m_modelContext, girder->id(), stored))
        return sizeName;
    const std::string tagged = sizeName + getPropertyValue(PartModifiedTagName).asString(std::string());
    if (girderVmDiffers(*services, stored, own))
        return tagged;
    // The girder as a whole may match its size while one slice doesn't, so each slice with values
    // of its own is compared with the same stored values. The first difference settles it.
    for (const mc::BridgeSlice& slice : mc::ReadBridgeSlices(girder->definition())) {
        if (slice.parametricValues.empty())
            continue;
        std::map<std::wstring, Dom> values;
        // Slice values are keyed by UTF-8 names, while the comparison takes wide ones, so they are
        // converted first.
        for (const auto& [name, value] : slice.parametricValues)
            values[Utf8ToW(name)] = Dom(value);
        if (girderVmDiffers(*services, stored, values))
            return tagged;
    }
    return sizeName;
}

bool GirderAttributesViewModel::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool)
{
    const auto girder = girderModel();
    const auto bridge = girder ? girder->bridgeModel() : nullptr;
    // An edit to one girder is counted as affecting the whole bridge. Without a bridge the result
    // is false and area and assets are left untouched.
    return bridge && wholeBridgeAffected(*bridge, area, assets);
}

std::vector<NavigationEntry> GirderAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                            std::string& selectedName,
                                                                            const std::string& keyPrefix,
                                                                            const std::string& titlePrefix)
{
    const auto girder = girderModel();
    const auto group = girder ? girder->girderGroup() : nullptr;
    const auto bridge = girder ? girder->bridgeModel() : nullptr;
    // Without a group or a bridge the list is empty and the selected key and name keep what the
    // caller put in them.
    if (!group || !bridge)
        return {};
    return placedPartNavigation(bridge->girderGroups(), group->id(), selectedKey, selectedName, keyPrefix,
                                titlePrefix);
}

std::vector<NavigationEntry> GirderAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                             std::string& selectedName,
                                                                             const std::string& keyPrefix,
                                                                             const std::string&)
{
    std::vector<NavigationEntry> out;
    const auto girder = girderModel();
    const auto group = girder ? girder->girderGroup() : nullptr;
    if (!group)
        return out;
    for (const auto& other : group->girders()) {
        out.push_back({keyPrefix + std::to_string(other->id().featureID), {getGirderName(*other, keyPrefix), other->id()}});
        // The girder itself is in the list too, and its entry supplies the selected key and name.
        // The key is the prefix followed by the feature number: prefix "g" and feature 42 give
        // "g42".
        if (other->id() == m_activeFeature) {
            selectedKey = out.back().first;
            selectedName = out.back().second.first;
        }
    }
    return out;
}

} // namespace BridgeViewModels
} // namespace kvon
