#include "BridgeServicesImpl.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/ModelCoreServicesImpl.h>

#include <Oriv_DesignStandards/BridgeDesignStandards.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <Styles/BridgeStyle.h>
#include <Styles/StyleManager.h>

namespace kvon {

namespace {

// Opens the standards of the current unit system and, only when the file
// was read, lets `eval` fill the record over its defaults. A new reader per
// call: nothing is cached between calls.
template <typename Record, typename Eval>
Record bridgeServicesEvaluate(Record record, Eval eval)
{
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

} // namespace

std::wstring BridgeServicesImpl::girderLineAnalysisName() const
{
    return L"Line Girder Analysis";
}

BridgeGirderGroupSettings BridgeServicesImpl::girderSegmentGroupSettings() const
{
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
    return bridgeServicesEvaluate(AutoBridgeSettings{false, 5.0, 6.0, 12.0, 30.0},
                                  [](const BridgeDesignStandards& s, AutoBridgeSettings& r) {
                                      s.evalSplitterSettings(r.enabled, r.minimumClearance, r.minimumLength,
                                                             r.maximumSpan, r.maximumLength);
                                  });
}

BridgeConcreteMaterialSettings BridgeServicesImpl::concreteMaterialSettings() const
{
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

const BridgeStyle* BridgeServicesImpl::bridgeStyle(const std::wstring& styleId, bool fallback) const
{
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    const Style* style = styles ? styles->styleCache().getStyle(styleId, BridgeStyle::GetType(), fallback) : nullptr;
    return dynamic_cast<const BridgeStyle*>(style);
}

} // namespace kvon
