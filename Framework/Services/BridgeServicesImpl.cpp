/*
 * Gives the bridge model code access to what the application holds: design standards, styles, the
 * part catalogue, the updater, undo and the selection. Settings start from built-in defaults that
 * a readable standards file may overwrite. A layout is built in steps, first from a style, then
 * from the sizes a template or a caller names, and last from the dimensions the catalogue has for
 * those sizes. Structures are made either through the updater or directly in the cache, and the
 * automatic path finds ranges, picks styles and feeds them to the direct one. Failures are
 * answered with null, false or an empty result.
 */
#include "BridgeServicesImpl.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/WaterSelectionMarkups.h>
#include <Oriv_Platform/MainThread.h>
#include <Framework/Services/BridgeElevationProviderImpl.h>
#include <Framework/Services/BridgeGradingProviderImpl.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignStandards/BridgeDesignStandards.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_ModelCore/StructureCreationContext.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/AutoBridgeGenerator.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <Styles/BridgeStyle.h>
#include <Styles/BridgeTemplateStyle.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Opens the standards of the current unit system and, only when the file
// was read, lets `eval` fill the record over its defaults. A new reader per
// call: nothing is cached between calls.
template <typename Record, typename Eval>
Record bridgeServicesEvaluate(Record record, Eval eval)
{
    // Without an application the folder is empty, and without the core service the metric file is
    // chosen. If the file then cannot be read, the caller gets its defaults back unchanged.
    const KvonApplication* app = KvonApplication::Instance();
    const std::wstring folder = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const wchar_t* file = core && core->unitCulture() == UC_Imperial
                              ? BridgeDesignConstants::BRIDGE_DESIGN_STANDARDS_IMPERIAL
                              : BridgeDesignConstants::BRIDGE_DESIGN_STANDARDS_METRIC;
    bool read = false;
    const BridgeDesignStandards standards(file, folder, read);
    if (read)
        eval(standards, record);
    return record;
}

// The bridge a part belongs to (a bridge is its own); null for other
// features.
std::shared_ptr<ModelCore::IBridgeModel> bridgeServicesBridgeOf(const std::shared_ptr<ModelCore::IFeature>& part)
{
    // Expects a non-null part, since the switch reads its class at once. A part that is not a
    // component leaves this null, and the component branches then answer null.
    const auto component = std::dynamic_pointer_cast<ModelCore::IBridgeModelComponent>(part);
    switch (part->classType()) {
    case Bridge::GirderGroupClassType:
    case Bridge::PierClassType:
    case Bridge::AbutmentClassType:
    case Bridge::DeckClassType:
        return component ? component->bridgeModel() : nullptr;
    case Bridge::PierFoundationClassType: // through its pier
    case Bridge::GirderClassType:     // through its girder group
        if (const auto owner = component ? component->ownerComponent() : nullptr)
            return owner->bridgeModel();
        return nullptr;
    case Bridge::ClassTypeNumber:
        return std::dynamic_pointer_cast<ModelCore::IBridgeModel>(part);
    default:
        return nullptr;
    }
}

// The street style over [start, end]: the first manual-style zone of the
// road that overlaps it (touching counts) and names a style of its own,
// else the road's own style.
std::wstring bridgeServicesRangeStyle(const ModelCore::IRoadModel& road, const std::wstring& roadStyle, double start,
                                      double end)
{
    if (const std::shared_ptr<ConstraintManager> constraints = road.constraintManager()) {
        const std::wstring& property = CityFeature::_ManualStyle();
        for (const ConstraintManager::ZoneInfo& zone : constraints->getZoneInfo(property)) {
            // Both ends count as inside. With a zone from 100 to 200, the range 200 to 250
            // matches, because 100 <= 250 and 200 >= 200, while 201 to 250 does not. The test
            // needs start <= end, so callers order the two first.
            if (zone.startKey.empty() || !(zone.startStation <= end && zone.endStation >= start))
                continue;
            // An overlapping zone without a value does not end the search; the next zone may still
            // name a style.
            const std::wstring value = constraints->getTransitionValue(zone.startKey, property);
            if (!value.empty())
                return value;
        }
    }
    return roadStyle;
}

} // namespace

std::wstring BridgeServicesImpl::girderLineAnalysisName() const
{
    return L"Line Girder Analysis";
}

BridgeGirderGroupSettings BridgeServicesImpl::girderSegmentGroupSettings() const
{
    // These values answer when the standards file cannot be read. The numbers carry no names and
    // are told apart by position alone, so inserting or reordering one shifts the meaning of those
    // after it.
    BridgeGirderGroupSettings defaults;
    defaults.girderCount = 2;
    defaults.values = {0.3,  20.0, 0.67, 40.0, 0.1, 0,     0.5, 1.5,  0.007, 15.0, 0.8,
                       20.0, 150.0, 30.0, 0.6, 24.0, 0.005, 0.5, 40.0, 80.0,  0.5,  0.3};
    defaults.contentIds = {L"8b041c48-de0e-de03-0d55-53119c0942bc", L"D1DE8A1B-1697-4614-8B31-03CC6BEFB4C3",
                           L"e36b2cc1-b517-4afa-a541-bdf92c016013"};
    return bridgeServicesEvaluate(std::move(defaults), [](const BridgeDesignStandards& s, BridgeGirderGroupSettings& r) {
        s.evalGirderSegmentGroupSettings(r);
    });
}

ClearanceEnvelopeSettings BridgeServicesImpl::clearanceEnvelopeSettings() const
{
    // Without a readable standards file the answer is exactly 10.0 and 5.0.
    return bridgeServicesEvaluate(ClearanceEnvelopeSettings{10.0, 5.0},
                                  [](const BridgeDesignStandards& s, ClearanceEnvelopeSettings& r) {
                                      s.evalClearanceEnvelopeSettings(r);
                                  });
}

GirderStyleSettings BridgeServicesImpl::girderStyleSettings() const
{
    return bridgeServicesEvaluate(GirderStyleSettings{L"Bridge/Concrete Girder", L"Bridge/Steel Girder"},
                                  [](const BridgeDesignStandards& s, GirderStyleSettings& r) {
                                      s.evalGirderStyleSettings(r);
                                  });
}

GirderFamilyIconSettings BridgeServicesImpl::girderFamilyIconSettings() const
{
    GirderFamilyIconSettings defaults;
    // The three Y-girder icons are listed twice on purpose: the families at
    // both positions share them.
    defaults.icons = {L"BoxGirder.png",          L"BulbTeeGirder.png",         L"IGirder.png",
                      L"MultiCellBoxGirder.png", L"ClosedSuperTeeGirder.png",  L"OpenSuperTeeGirder.png",
                      L"TubGirder.png",          L"VoidedSlabGirder_2Hole.png", L"VoidedSlabGirder_3Hole.png",
                      L"SteelGirder.png",        L"YGirder.png",               L"YERGirder.png",
                      L"YELGirder.png",          L"YGirder.png",               L"YERGirder.png",
                      L"YELGirder.png",          L"SBBGirder.png",             L"MGirder.png",
                      L"UGirder.png"};
    return bridgeServicesEvaluate(std::move(defaults), [](const BridgeDesignStandards& s, GirderFamilyIconSettings& r) {
        s.evalGirderFamilyIconSettings(r);
    });
}

AutoBridgeSettings BridgeServicesImpl::splitterSettings() const
{
    // The reader takes the five fields one by one here, not the whole record.
    // createAutomaticBridges hands the result to the bridge generator.
    return bridgeServicesEvaluate(AutoBridgeSettings{false, 5.0, 6.0, 12.0, 30.0},
                                  [](const BridgeDesignStandards& s, AutoBridgeSettings& r) {
                                      s.evalSplitterSettings(r.enabled, r.minimumClearance, r.minimumLength,
                                                             r.maximumSpan, r.maximumLength);
                                  });
}

BridgeConcreteMaterialSettings BridgeServicesImpl::concreteMaterialSettings() const
{
    // The numbers are positional here as well; keep their order.
    BridgeConcreteMaterialSettings defaults;
    defaults.values = {3.0,    35.0,   0.3,    0.05,   55.0, 40.0, 1860.0, 1750.0,
                       1670.0, 1860.0, 1637.0, 75.0,   75.0, 70.0, 0.8,    0.9};
    return bridgeServicesEvaluate(defaults, [](const BridgeDesignStandards& s, BridgeConcreteMaterialSettings& r) {
        s.evalConcreteMaterialSettings(r);
    });
}

PartSizeCatalogFeatureSettings BridgeServicesImpl::partSizeFeatureSettings() const
{
    PartSizeCatalogFeatureSettings defaults;
    defaults.contentIds = {L"bb9b3fcf-6982-0c59-89fc-f4232824ffa9", L"9e0b2a3c-2269-67d6-4a02-8ecc43cc6892",
                           L"c71a12b1-fb44-6d0a-c433-3dd17381bf95", L"dee607f3-0bc8-fdf5-c70a-12e5580f47c9"};
    return bridgeServicesEvaluate(std::move(defaults),
                                  [](const BridgeDesignStandards& s, PartSizeCatalogFeatureSettings& r) {
                                      s.evalPartSizeFeatureSettings(r);
                                  });
}

// Answers null without an active style manager, and also when the cache returns nothing or a style
// of another kind, since the cast fails quietly. Callers have to test the result.
const BridgeStyle* BridgeServicesImpl::bridgeStyle(const std::wstring& styleId, bool fallback) const
{
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    const Style* style = styles ? styles->styleCache().getStyle(styleId, BridgeStyle::GetType(), fallback) : nullptr;
    return dynamic_cast<const BridgeStyle*>(style);
}

// Copies dimensions and categories only. The catalogue size ids stay as a new layout has them;
// ApplyTemplate or SizeLayout sets them later, and ApplyCatalogue then replaces the copied
// dimensions it has better values for.
ModelCore::BridgeLayout BridgeServicesImpl::LayoutOf(const BridgeStyle& style)
{
    ModelCore::BridgeLayout layout;
    layout.deckThickness = style.deck.thickness;
    layout.pierSpacing = style.pier.spacing;
    layout.girderCount = style.girder.numberOfGirders;
    // More than a description: ApplyCatalogue uses this flag to choose the catalogue type in which
    // it looks up the girder size.
    layout.girdersConcrete = style.girder.type == BridgeStyle::GirderType::Concrete;
    layout.solePlateHeight = style.bearing.solePlate.height;
    layout.bearingHeight = style.bearing.height;
    layout.masonryPlateHeight = style.bearing.masonryPlate.height;
    layout.bearingWidth = style.bearing.width;
    layout.bearingDepth = style.bearing.depth;
    layout.capHeight = style.pier.cap.height;
    layout.capDepth = style.pier.cap.depth;
    layout.columnWidth = style.pier.columnWidth;
    layout.columnDepth = style.pier.columnDepth;
    layout.columnRound = style.pier.columnIsRound;
    layout.footingDepth = style.pier.foundation.depth;
    layout.footingWidth = style.pier.foundation.width;
    layout.footingLength = style.pier.foundation.length;
    layout.footingHeightAboveGround = style.pier.foundation.heightAboveGround;
    layout.abutmentDepth = style.abutment.depth;
    layout.abutmentHeightUnderground = style.abutment.heightUnderground;
    layout.deckCategory = style.categories.deckOuter;
    layout.girderCategory = style.categories.girder;
    layout.pierCategory = style.categories.pier;
    layout.foundationCategory = style.categories.foundation;
    layout.bearingCategory = style.categories.bearing;
    layout.abutmentCategory = style.categories.abutment;
    return layout;
}

namespace {

// A size's geometry parameter (metres); NaN where it has none.
double bridgeServicesParameter(const ParametricPartCatalog::PartSizeDefinition& size, const wchar_t* name)
{
    // An entry with the right name but no numeric value is passed over and the search goes on. The
    // NaN at the end is what makes ApplyCatalogue leave a dimension alone.
    for (const auto& [key, value] : size.GeometryParameters())
        if (key == name && value.isNumber())
            return value.asDouble();
    return NAN;
}

// Finds a size of one catalogue type by id. An empty id answers null without a lookup, so layout
// fields that name no size are simply skipped. The pointer refers to the catalogue's own entry:
// the caller does not own it and must not keep it longer than the catalogue.
const ParametricPartCatalog::PartSizeDefinition* bridgeServicesSize(ParametricPartCatalog::CatalogManager& catalog,
                                                                    ParametricPartCatalog::CatalogType type,
                                                                    const std::wstring& id)
{
    if (id.empty())
        return nullptr;
    const auto& size = catalog.FindPartSizeById(type, QString::fromStdWString(id).toStdString());
    return size.IsValid() && !size.Id().empty() ? &size : nullptr;
}

// The layout names a catalogue girder (concrete or steel), pier, deck,
// footing or abutment size; false where the id is none of them.
bool bridgeServicesNameSize(ModelCore::BridgeLayout& layout, const std::wstring& id,
                            ParametricPartCatalog::CatalogManager& catalog)
{
    using namespace ParametricPartCatalog;
    // Two catalogue types share the one girder field, so the flag has to be set together with the
    // id, or ApplyCatalogue would later search the wrong type. An id found in both types counts as
    // concrete.
    if (bridgeServicesSize(catalog, Girder, id) || bridgeServicesSize(catalog, SteelPlateGirder, id)) {
        layout.girdersConcrete = bridgeServicesSize(catalog, Girder, id) != nullptr;
        layout.girderSize = id;
        return true;
    }
    // Pairs each remaining type with the layout field it fills. The first type that knows the id
    // wins, so an id listed under both Pier and Deck would name the pier.
    const std::pair<CatalogType, std::wstring*> named[] = {{Pier, &layout.pierSize},
                                                          {Deck, &layout.deckSize},
                                                          {Foundation, &layout.footingSize},
                                                          {Abutment, &layout.abutmentSize}};
    for (const auto& [type, field] : named)
        if (bridgeServicesSize(catalog, type, id)) {
            *field = id;
            return true;
        }
    return false;
}

// The bridge catalogue of the active model; null without one.
std::shared_ptr<ParametricPartCatalog::CatalogManager> bridgeServicesCatalogue()
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return core ? core->catalogManager(ParametricPartCatalog::CatalogManager::S_BRIDGE_CONTENT_DOMAIN) : nullptr;
}

} // namespace

// Only records which sizes the template names; no dimension changes until ApplyCatalogue runs, so
// the two belong together in this order. Where two entries name sizes of the same kind, the later
// one stands.
void BridgeServicesImpl::ApplyTemplate(ModelCore::BridgeLayout& layout, const Dom& partDefinitions,
                                       ParametricPartCatalog::CatalogManager* catalog)
{
    using namespace ParametricPartCatalog;
    if (!catalog || !partDefinitions.isArray())
        return;
    for (const Dom& part : partDefinitions.array()) {
        // Entries without a text id are skipped, and so are ids that match no size, because the
        // result of the naming call below is not used. One odd entry does not stop the rest.
        if (!part.isObject() || !part["partSizeId"].isString())
            continue;
        const std::wstring id = QString::fromStdString(part["partSizeId"].asString()).toStdWString();
        bridgeServicesNameSize(layout, id, *catalog);
    }
}

// Puts one size into an existing layout and takes its dimensions at once. With no catalogue or an
// unknown id the layout is left untouched and the answer is false.
bool BridgeServicesImpl::SizeLayout(ModelCore::BridgeLayout& layout, const std::wstring& partSizeId,
                                    ParametricPartCatalog::CatalogManager* catalog)
{
    if (!catalog || !bridgeServicesNameSize(layout, partSizeId, *catalog))
        return false;
    // Applies every size the layout names, not just the new one. Dimensions changed by hand since
    // the last call are overwritten where a named size has a value for them.
    ApplyCatalogue(layout, catalog);
    return true;
}

bool BridgeServicesImpl::sizeLayout(ModelCore::BridgeLayout& layout, const std::wstring& partSizeId) const
{
    // The temporary shared pointer lives until the full expression ends, so the raw pointer is
    // valid for the whole call. SizeLayout must not store it.
    return SizeLayout(layout, partSizeId, bridgeServicesCatalogue().get());
}

// Overwrites layout dimensions with those of the sizes the layout names. A kind without a known
// size keeps what the style gave, and so does a single dimension that the size lacks.
void BridgeServicesImpl::ApplyCatalogue(ModelCore::BridgeLayout& layout, ParametricPartCatalog::CatalogManager* catalog)
{
    using namespace ParametricPartCatalog;
    if (!catalog)
        return;
    // Guards the style's values against gaps in the catalogue. For a footing with Length 4.0,
    // Width 0 and no Thickness, only footingLength changes: 0 is not positive and the missing
    // value arrives as NaN.
    const auto set = [](double& field, double value) {
        if (std::isfinite(value) && value > 0.0)
            field = value;
    };
    // The flag and the id must agree: a steel size id with girdersConcrete set is looked up among
    // the concrete girders. bridgeServicesNameSize sets both together.
    if (const PartSizeDefinition* girder =
            bridgeServicesSize(*catalog, layout.girdersConcrete ? Girder : SteelPlateGirder, layout.girderSize)) {
        set(layout.girderDepth, bridgeServicesParameter(*girder, L"Depth"));
        set(layout.girderFlangeWidth, bridgeServicesParameter(*girder, L"FlangeWidth"));
        set(layout.girderWebThickness, bridgeServicesParameter(*girder, L"WebTh"));
        // Not guarded like the dimensions: once the girder size is found, the section id is
        // replaced by whatever the property holds.
        layout.girderSectionId = QString::fromStdString(girder->GetProperty("ADrolmSectionID")).toStdWString();
    }
    if (const PartSizeDefinition* pier = bridgeServicesSize(*catalog, Pier, layout.pierSize)) {
        const double diameter = bridgeServicesParameter(*pier, L"Diameter");
        // A diameter makes the column round and fills both sides, so 1.2 gives width 1.2, depth
        // 1.2 and columnRound true. Without a usable diameter all three keep the style's values,
        // including the shape.
        if (std::isfinite(diameter) && diameter > 0.0) {
            layout.columnWidth = layout.columnDepth = diameter;
            layout.columnRound = true;
        }
    }
    // The deck's width is the road's, an abutment's the deck's: only their
    // thicknesses come from a size.
    if (const PartSizeDefinition* deck = bridgeServicesSize(*catalog, Deck, layout.deckSize))
        set(layout.deckThickness, bridgeServicesParameter(*deck, L"Thickness"));
    if (const PartSizeDefinition* footing = bridgeServicesSize(*catalog, Foundation, layout.footingSize)) {
        set(layout.footingLength, bridgeServicesParameter(*footing, L"Length"));
        set(layout.footingWidth, bridgeServicesParameter(*footing, L"Width"));
        set(layout.footingDepth, bridgeServicesParameter(*footing, L"Thickness"));
    }
    if (const PartSizeDefinition* abutment = bridgeServicesSize(*catalog, Abutment, layout.abutmentSize))
        set(layout.abutmentDepth, bridgeServicesParameter(*abutment, L"Thickness"));
}

// Always answers a layout: from the named style, from the one the fallback finds, or from a
// default-made BridgeStyle. The id may also be that of a template, which is then laid over these
// values.
ModelCore::BridgeLayout BridgeServicesImpl::bridgeLayout(const std::wstring& styleId) const
{
    const BridgeStyle* style = bridgeStyle(styleId, true);
    ModelCore::BridgeLayout layout = style ? LayoutOf(*style) : LayoutOf(BridgeStyle());
    // A template keeps no dimensions of its own: the default style's stand.
    if (!applyBridgeTemplate(layout, styleId))
        ApplyCatalogue(layout, bridgeServicesCatalogue().get());
    return layout;
}

// Lays a template over an existing layout. False means that the id is not a template and the
// layout is unchanged, which bridgeLayout takes as the sign to apply the catalogue itself.
bool BridgeServicesImpl::applyBridgeTemplate(ModelCore::BridgeLayout& layout, const std::wstring& templateStyleId) const
{
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    // Looked up without the fallback, because the result decides whether the id is a template at
    // all. An empty id is not looked up.
    const Style* named = styles && !templateStyleId.empty()
                             ? styles->styleCache().getStyle(
                                   templateStyleId, BridgeComponentModel::BridgeTemplateStyle::GetType(), false)
                             : nullptr;
    const auto* templateStyle = dynamic_cast<const BridgeComponentModel::BridgeTemplateStyle*>(named);
    if (!templateStyle)
        return false;
    const std::shared_ptr<ParametricPartCatalog::CatalogManager> catalog = bridgeServicesCatalogue();
    // Names first, dimensions second, with the same catalogue for both. Without a catalogue both
    // calls return at once, and the answer below is still true, as it tells only that the id was a
    // template.
    ApplyTemplate(layout, templateStyle->partDefinitions(), catalog.get());
    ApplyCatalogue(layout, catalog.get());
    return true;
}

// Takes the id of a bridge or of one of its parts and works on the whole bridge. False means that
// no ready bridge with valid geometry and a host road was found.
bool BridgeServicesImpl::updateBridgeExtensionData(const ClassFeatureID& partID, int64_t context,
                                                   int64_t argument) const
{
    if (!ModelCore::CacheManager::DatabaseFromContext(context))
        return false;
    const auto part = ModelCore::CacheManager::Instance()->getFeature(context, partID);
    const std::shared_ptr<ModelCore::IBridgeModel> bridge = part ? bridgeServicesBridgeOf(part) : nullptr;
    if (!bridge || !bridge->isReadyForExtension(argument) || !bridge->hasValidGeometry())
        return false;
    const std::shared_ptr<ModelCore::IRoadModel> road = bridge->hostRoadModel();
    if (!road)
        return false;
    // The extension service is optional. Without it nothing is updated and the answer is still
    // true.
    if (const auto extension = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>()) {
        const ModelCore::FeatureIdentifier roadIdentity = road->featureIdentifier();
        extension->updateBridgeExtensionData(roadIdentity, roadIdentity.modelContext, {bridge->id()});
        // Has to follow the update, so that the refresh sees the bridge with its new extension
        // data.
        bridge->postEditRefresh();
    }
    return true;
}

std::shared_ptr<ModelCore::IBridgeModel> BridgeServicesImpl::updateBridgeGeometry(const ClassFeatureID& bridgeID,
                                                                                 int64_t context, double start,
                                                                                 double end) const
{
    const auto bridge = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(context, bridgeID);
    // A missing bridge gives a null road, so the one test below covers both cases.
    const std::shared_ptr<ModelCore::IRoadModel> road = bridge ? bridge->hostRoadModel() : nullptr;
    if (!road)
        return nullptr;
    LogicLayer::UpdateManager::StartStateInfo state;
    return LogicLayer::UpdateManager::updateBridgeGeometryAndSave(road, bridge, start, end, state);
}

// Creates the bridge through the updater, which also saves it. A null style is passed on as an
// empty id. Unlike createStructure, this method does not compare the range with the road's
// existing structures itself.
std::shared_ptr<ModelCore::IBridgeModel> BridgeServicesImpl::createBridge(const ClassFeatureID& roadID,
                                                                         int64_t context,
                                                                         const BridgeStyle* bridgeStyle,
                                                                         const StreetStyle* streetStyle, double start,
                                                                         double end) const
{
    const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, roadID);
    if (!road)
        return nullptr;
    LogicLayer::UpdateManager::StartStateInfo state;
    return LogicLayer::UpdateManager::createBridgeAndSave(road, bridgeStyle ? bridgeStyle->getID() : std::wstring(),
                                                          streetStyle ? streetStyle->getID() : std::wstring(), start,
                                                          end, state);
}

// Creates a bridge directly in the cache, without the updater, after comparing the range with the
// road's structures. The styles are optional. Null means that the road or its structure list could
// not be read, that the range was refused, or that the creation failed.
std::shared_ptr<ModelCore::IFeature> BridgeServicesImpl::createStructure(const ModelCore::FeatureIdentifier* roadID,
                                                                        int64_t context,
                                                                        const BridgeStyle* bridgeStyle,
                                                                        const StreetStyle* streetStyle, double start,
                                                                        double end, bool automatic) const
{
    auto* cache = ModelCore::CacheManager::Instance();
    const auto road = std::dynamic_pointer_cast<ModelCore::IRoadModel>(cache->getFeature(context, roadID));
    ModelCore::RoadStructureList structures;
    // A road whose structures cannot be read is refused, since the range could not be checked
    // against them.
    if (!road || !road->getStructures(structures, false))
        return nullptr;
    for (const ModelCore::RoadStructure& existing : structures) {
        const double e = existing.startStation;
        const double f = existing.endStation;
        // Expects start <= end. With an existing structure from 100 to 200, the range 50 to 150
        // straddles its start, 150 to 250 its end, and 120 to 180 lies inside, so all three are
        // refused. The range 200 to 300 only touches the end and is accepted, which lets bridges
        // follow each other directly.
        const bool straddlesStart = start < e && end > e;
        const bool straddlesEnd = end > f && start < f;
        const bool strictlyInside = start > e && end < f;
        if (straddlesStart || straddlesEnd || strictlyInside)
            return nullptr;
    }

    ModelCore::StructureCreationContext creation(road, ModelCore::FeatureType_Bridge,
                                                 bridgeStyle ? bridgeStyle->getID() : std::wstring(), start, end);
    const std::shared_ptr<ModelCore::IFeature> feature = cache->createFeature(context, &creation);
    if (!feature)
        return nullptr;
    if (const auto bridge = std::dynamic_pointer_cast<ModelCore::IBridgeModel>(feature)) {
        // Without a street style the setter is not called, and the bridge keeps what its creation
        // gave it.
        if (streetStyle)
            bridge->setStreetStyle(streetStyle->getID(), start, end);
        // A new GUID for each bridge. The refresh handler passes this identifier to the road to
        // remove the structure when the bridge is deleted, so it must be unique on the road.
        bridge->setStructureIdentifier(StringUtils::CreateGuid());
        bridge->setAutomatic(automatic);
    }
    // The setters wrote the row: answer the bridge as it now reads.
    const std::shared_ptr<ModelCore::IFeature> written = cache->getFeature(context, feature->id());
    // If the bridge cannot be read back, the feature created above is answered, so that a
    // successful creation does not look like a failure.
    return written ? written : feature;
}

// Finds the ranges of a road that need a bridge and creates one for each range that has usable
// styles and is not refused. False means no road, a failed search or no bridge created. Ranges are
// handled one by one: a skipped range does not stop the others, and bridges already made stay.
bool BridgeServicesImpl::createAutomaticBridges(const ModelCore::FeatureIdentifier* roadID, int64_t context,
                                                std::vector<ModelCore::AutomaticBridgeResult>& bridges) const
{
    // Cleared before the first return, so the caller never sees results of an earlier call.
    bridges.clear();
    const auto road =
        std::dynamic_pointer_cast<ModelCore::IRoadModel>(ModelCore::CacheManager::Instance()->getFeature(context, roadID));
    if (!road)
        return false;
    // The generator's stations run from the road's start: a road whose
    // stations start elsewhere is not ours to bridge.
    const std::shared_ptr<const ModelCore::IHorizGeomInfo> stations = road->horizontalGeometry();
    // This case answers true with an empty list, so true alone does not mean that bridges were
    // made. A road without horizontal geometry does not stop here and goes on with an empty
    // centreline.
    if (stations && stations->getStartStation() != 0.0)
        return true;

    // Read before the loop adds structures of its own. The styles are matched to the new ranges by
    // position: with two existing structures and three ranges, the third range starts from an
    // empty style name.
    std::vector<std::wstring> existingStyles;
    ModelCore::RoadStructureList structures;
    if (road->getStructures(structures, true)) {
        for (const ModelCore::RoadStructure& structure : structures)
            existingStyles.push_back(structure.styleIdentifier);
    }

    const std::shared_ptr<GeometryBuffer> centreline =
        stations ? road->getStationRangeGeometry(stations->getStartStation(), stations->getEndStation(), 0) : nullptr;
    StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    // The splitter settings are read from the standards anew for each run, so a change of the unit
    // system takes effect with the next call.
    const AutoBridgeGenerator generator(centreline ? *centreline : GeometryBuffer(),
                                        ModelCore::CacheManager::DatabaseFromContext(context), nullptr,
                                        styles, splitterSettings());
    std::vector<std::pair<double, double>> ranges;
    if (!generator.ProcessPossiblePathAreasIntersections(ranges))
        return false;

    const std::shared_ptr<ModelCore::IRoadStyleProvider> provider = road->getStyleProvider();
    const std::wstring roadStyle = provider ? provider->getStyleName() : std::wstring();
    for (size_t i = 0; i < ranges.size(); ++i) {
        double start = ranges[i].first;
        // The second number is a length, not an end: the pair 120 and 30 gives 120 to 150. With a
        // length of -30 the end is 90, and the swap turns the range into 90 to 120, the order that
        // the style search and createStructure need.
        double end = ranges[i].first + ranges[i].second;
        if (end < start)
            std::swap(start, end);

        // Component roads skip this test. For other roads the style in force over the range must
        // be a known street style and not a tunnel, otherwise the range gets no bridge.
        if (!road->isComponentRoad()) {
            const std::wstring name = bridgeServicesRangeStyle(*road, roadStyle, start, end);
            const Style* style =
                name.empty() || !styles ? nullptr : styles->styleCache().getStyle(name, StreetStyle::GetType(), false);
            const auto* street = dynamic_cast<const StreetStyle*>(style);
            if (!street || street->type == TransportationStyle::Tunnel)
                continue;
        }

        // The search starts from the style of the old structure at this position, if there was
        // one. A range for which no bridge style is found is skipped.
        std::wstring bridgeName = i < existingStyles.size() ? existingStyles[i] : std::wstring();
        const BridgeStyle* bridgeStyle = nullptr;
        if (!BridgeDrawUtilities::FindDefaultBridgeStyle(bridgeName, bridgeStyle))
            continue;

        std::wstring deckName;
        const StreetStyle* deckStyle = nullptr;
        // The result is not tested, because a deck style is optional: if deckStyle stays null,
        // createStructure sets no street style.
        BridgeDrawUtilities::FindDefaultBridgeRoadStyle(deckName, deckStyle, roadStyle, false, false);

        // A null answer, for instance for a range that collides with an existing structure, drops
        // this range only. The stations recorded are the ordered ones.
        if (auto bridge = createStructure(roadID, context, bridgeStyle, deckStyle, start, end, true))
            bridges.push_back({start, end, std::move(bridge)});
    }
    return !bridges.empty();
}

void BridgeServicesImpl::refreshClearanceEnvelope(int64_t context, const std::vector<ClassFeatureID>& bridges) const
{
    BridgeDrawUtilities::RefreshClearanceEnvelope(context, bridges);
}

// Creates the tunnel through the updater, which also saves it. A missing road is the one case this
// method refuses itself; a missing style only means default tube values.
std::shared_ptr<ModelCore::ITunnelModel> BridgeServicesImpl::createTunnel(const ClassFeatureID& roadID,
                                                                         int64_t context, double start,
                                                                         double end) const
{
    const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, roadID);
    if (!road)
        return nullptr;
    // The tube is drawn with the tunnel values of the road's style there (a
    // style built as a normal road keeps them at their defaults).
    TransportationStyle::TunnelData tube;
    const std::shared_ptr<ModelCore::IRoadStyleProvider> provider = road->getStyleProvider();
    // Ordered for the zone search alone, which needs the lower station first. The updater below
    // gets start and end as the caller gave them.
    const std::wstring name = bridgeServicesRangeStyle(*road, provider ? provider->getStyleName() : std::wstring(),
                                                       std::min(start, end), std::max(start, end));
    // No style name, no style manager or a style of another kind leaves the tube at its defaults.
    // The fallback is off, so an unknown name does not bring in another style's tube.
    if (const StyleManager* styles = name.empty() ? nullptr : ModelCoreServicesImpl::ActiveStyleManager())
        if (const auto* street =
                dynamic_cast<const StreetStyle*>(styles->styleCache().getStyle(name, StreetStyle::GetType(), false)))
            tube = street->tunnel;
    LogicLayer::UpdateManager::StartStateInfo state;
    // The tube values are passed by position, so their order must match the updater's parameter
    // type.
    return LogicLayer::UpdateManager::createTunnelAndSave(
        road, start, end, state, {tube.height, tube.wallThickness, tube.isCircular, tube.radius, tube.centerOffset});
}

std::shared_ptr<ModelCore::ITunnelModel> BridgeServicesImpl::updateTunnelGeometry(const ClassFeatureID& tunnelID,
                                                                                 int64_t context, double start,
                                                                                 double end) const
{
    const auto tunnel = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ITunnelModel>(context, tunnelID);
    // As for bridges, a missing tunnel gives a null road, and the single test below catches both.
    const std::shared_ptr<ModelCore::IRoadModel> road = tunnel ? tunnel->hostRoadModel() : nullptr;
    if (!road)
        return nullptr;
    LogicLayer::UpdateManager::StartStateInfo state;
    return LogicLayer::UpdateManager::updateTunnelGeometryAndSave(road, tunnel, start, end, state);
}

std::shared_ptr<ModelCore::IBridgeElevationProvider> BridgeServicesImpl::createElevationProvider(
    int64_t context, const ClassFeatureID& bridge) const
{
    return std::make_shared<ModelCore::BridgeModel::Private::BridgeElevationProviderImpl>(context, bridge);
}

// Makes a new provider each time. A provider keeps the model that was current when it was made, so
// one held across a change of model would go on working on the old one.
std::shared_ptr<ModelCore::IBridgeGradingProvider> BridgeServicesImpl::createGradingProvider() const
{
    return std::make_shared<ModelCore::BridgeModel::Private::BridgeGradingProviderImpl>();
}

BridgeServicesImpl::BridgeServicesImpl() = default;

BridgeServicesImpl::~BridgeServicesImpl() = default;

// Runs the caller's edits, draws the affected area again and closes everything as one undo step.
// False means that document, model or edits were missing, that the edits failed, or that the
// checkpoint itself did.
bool BridgeServicesImpl::recordUndoStep(const std::wstring& text, const StructureEdits& edits) const
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = app ? app->GetActiveModel() : nullptr;
    if (!document || !model || !edits)
        return false;
    BBox2d area;
    std::set<short> classes;
    // The edits report the box they touched and the classes to draw again. If they answer false,
    // nothing is generated and no checkpoint is set here.
    if (!edits(area, classes))
        return false;
    // The parts are drawn anew inside the step, so one undo takes both back.
    if (!classes.empty() && !area.isEmpty()) {
        // Every class gets the same box: two classes and one area give two entries with one box
        // each. With no classes or an empty area the drawing is left out, but the checkpoint below
        // is still set.
        std::map<short, std::vector<BBox2d>> regions;
        for (const short cls : classes)
            regions[cls].push_back(area);
        model->Generate(&regions, false, false, false, false);
        // Signalled after the generation, so that listeners find the new parts already drawn.
        for (const short cls : classes)
            document->SignalFeaturesChanged(cls);
    }
    // Stays last, since the step should hold both the edits and the drawing done above.
    return document->UndoCheckpoint(QString::fromStdWString(text), UndoType_Default);
}

namespace {

// Not inside the caller's own change: the selection rebuilds the panel.
bool bridgeServicesSelectLater(const ClassFeatureID& feature, bool zoom)
{
    KvonApplication* app = KvonApplication::Instance();
    // Tested here so that the caller learns at once when nothing can be selected. True means only
    // that the selection has been queued, not that it has happened.
    if (!feature.isValid() || !app || !app->ActiveDocument())
        return false;
    // The feature is captured by value because the caller's reference may be gone when this runs.
    // Application and document are fetched again for the same reason: the document may have been
    // closed or changed in between.
    MainThread::InvokeAsync([feature, zoom] {
        KvonApplication* application = KvonApplication::Instance();
        KvonDocument* document = application ? application->ActiveDocument() : nullptr;
        if (!document)
            return;
        document->GetSelectionSet()->combineFeature(0, feature.classID, feature.featureID);
        // Zooms to the selection, so it has to come after the feature was selected.
        if (KvonView* view = zoom ? application->ActiveDocumentView() : nullptr)
            view->ZoomToSelection();
    });
    return true;
}

} // namespace

bool BridgeServicesImpl::selectAndZoomTo(const ClassFeatureID& feature) const
{
    return bridgeServicesSelectLater(feature, true);
}

bool BridgeServicesImpl::selectFeature(const ClassFeatureID& feature) const
{
    return bridgeServicesSelectLater(feature, false);
}

std::vector<ClassFeatureID> BridgeServicesImpl::selectedFeatures() const
{
    // Stays empty without an application, a document or a selection set, so callers need no
    // separate error check.
    std::vector<ClassFeatureID> ids;
    KvonApplication* app = KvonApplication::Instance();
    const KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (const auto selection = document ? document->GetSelectionSet() : nullptr)
        selection->queryClassFeatureIDs(-1, ids);
    return ids;
}

signals::connection BridgeServicesImpl::connectSelectionChanged(std::function<void(bool)> callback) const
{
    // Made on the first connection and kept in the member, so that later callbacks share one
    // object. This happens in a const method, so the member has to stay mutable.
    if (!m_selection)
        m_selection = std::make_unique<WaterSelectionMarkups>();
    return m_selection->connect(std::move(callback));
}

} // namespace kvon
