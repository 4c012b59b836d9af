/*
 * Sizes a bioretention area from seven inputs and the area of its site, and publishes inputs and
 * results as panel properties. The working values start from the rule's defaults and are then
 * overlaid with what the cell has stored, if there is a cell. An edit updates the working value,
 * recomputes the volume and the required area, and writes the inputs back to the cell. The results
 * are computed from the working values, never read back from the properties.
 */
#include "BioretentionAnalysisViewModel.h"

#include <Oriv_HydrologyEngine/BioretentionSizing.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ISiteModelInfo.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelManip.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon::storage::core {

// The names of the seven inputs are also the JSON keys stored in the cell, so renaming one makes
// values stored under the old name go unread.
const char* const BioretentionAnalysisViewModel::WaterQualityStormRef = "BioretentionAnalysis_WaterQualityStorm";
const char* const BioretentionAnalysisViewModel::SiteAreaRef = "BioretentionAnalysis_SiteArea";
const char* const BioretentionAnalysisViewModel::RunoffCoefficientRef = "BioretentionAnalysis_RunoffCoefficient";
const char* const BioretentionAnalysisViewModel::PondingDepthRef = "BioretentionAnalysis_PondingDepth";
const char* const BioretentionAnalysisViewModel::FilterDepthRef = "BioretentionAnalysis_FilterDepth";
const char* const BioretentionAnalysisViewModel::FilterPorosityRef = "BioretentionAnalysis_FilterPorosity";
const char* const BioretentionAnalysisViewModel::GravelDepthRef = "BioretentionAnalysis_GravelDepth";
const char* const BioretentionAnalysisViewModel::GravelPorosityRef = "BioretentionAnalysis_GravelPorosity";
const char* const BioretentionAnalysisViewModel::WaterQualityVolumeRef = "BioretentionAnalysis_WaterQualityVolume";
const char* const BioretentionAnalysisViewModel::AreaRequiredRef = "BioretentionAnalysis_AreaRequired";

namespace {

// The seven inputs, in the order of the working values.
const char* const* bioInputs()
{
    // The index here is the index into m_values: PondingDepthRef is entry 2, so its value is
    // m_values[2]. init() and the calculations address the same slots by number, so a reordering
    // must be made in all of them.
    static const char* const names[7] = {BioretentionAnalysisViewModel::WaterQualityStormRef,
                                         BioretentionAnalysisViewModel::RunoffCoefficientRef,
                                         BioretentionAnalysisViewModel::PondingDepthRef,
                                         BioretentionAnalysisViewModel::FilterDepthRef,
                                         BioretentionAnalysisViewModel::FilterPorosityRef,
                                         BioretentionAnalysisViewModel::GravelDepthRef,
                                         BioretentionAnalysisViewModel::GravelPorosityRef};
    return names;
}

} // namespace

// Works for a bare site or for a cell on a site; the base class gets the cell when it is valid,
// otherwise the site. The stored inputs are read after init(), which would otherwise overwrite
// them with the defaults.
BioretentionAnalysisViewModel::BioretentionAnalysisViewModel(int64_t context, const ClassFeatureID& site,
                                                             const ClassFeatureID& cell)
    : WaterAssetViewModelAbstract(context, {cell.isValid() ? cell : site}), m_context(context), m_site(site),
      m_cell(cell)
{
    m_rule.loadClp(); // on failure the defaults stay
    init();
    readCellInputs();
    const char* const* inputs = bioInputs();
    addProperty(WaterQualityStormRef, Dom(m_values[0]), Platform::Properties::Property::ReadWrite);
    addProperty(SiteAreaRef, Dom(getSiteArea()), Platform::Properties::Property::ReadWrite);
    for (int i = 1; i < 7; ++i)
        addProperty(inputs[i], Dom(m_values[i]), Platform::Properties::Property::ReadWrite);
    addProperty(WaterQualityVolumeRef, Dom(getWaterQualityVolume()), Platform::Properties::Property::ReadWrite);
    addProperty(AreaRequiredRef, getAreaRequired(), Platform::Properties::Property::ReadWrite);
    // Bound after all properties exist, so the handler finds both results in place when it sets
    // them.
    for (const auto& entry : getProperties())
        entry.second->bindChanged(this, [this](const Platform::Properties::Property* property, const Dom& value) {
            onPropertyChanged(property, value);
        });
}

void BioretentionAnalysisViewModel::init()
{
    m_values[0] = m_rule.getwaterQualityStorm();
    m_values[1] = m_rule.getRunoffCoefficient();
    m_values[2] = m_rule.getPondingDepth();
    m_values[3] = m_rule.getFilterDepth();
    m_values[4] = m_rule.getFilterPorosity();
    m_values[5] = m_rule.getGravelDepth();
    m_values[6] = m_rule.getGravelPorosity();
}

double BioretentionAnalysisViewModel::getSiteArea() const
{
    const auto site =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelSite::ISiteModelInfo>(m_context, m_site);
    return site ? site->getArea() : 0.0;
}

// Lists the sites of the model, also when a cell is shown; this view model's own site is not
// filtered out. A failed query gives an empty list.
std::vector<ClassFeatureID> BioretentionAnalysisViewModel::getSiblings() const
{
    std::vector<std::shared_ptr<ModelCore::IFeature>> features;
    std::vector<ClassFeatureID> ids;
    if (ModelCore::CacheManager::Instance()->getFeatures(m_context, ModelCore::FeatureType_Site, nullptr, features))
        for (const auto& feature : features)
            ids.push_back(feature->id());
    return ids;
}

std::shared_ptr<GeometryBuffer> BioretentionAnalysisViewModel::getSiteGeometry() const
{
    const auto site =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelSite::ISiteModelInfo>(m_context, m_site);
    return site ? site->getGeometry() : nullptr;
}

// A site that is not found counts as area 0.0.
double BioretentionAnalysisViewModel::getWaterQualityVolume() const
{
    return ModelCore::ModelWater::waterQualityVolumeM3(getSiteArea(), m_values[0], m_values[1]);
}

Dom BioretentionAnalysisViewModel::getAreaRequired() const
{
    // Filled by position: ponding depth, filter depth and porosity, gravel depth and porosity.
    const ModelCore::ModelWater::BioretentionLayers layers{m_values[2], m_values[3], m_values[4], m_values[5],
                                                           m_values[6]};
    const auto area = ModelCore::ModelWater::bioretentionAreaRequiredM2(getWaterQualityVolume(), layers);
    return area ? Dom(*area) : Dom(); // no depth, no area: shown empty
}

// Runs for results as well as inputs. A name outside the seven inputs falls through the loop, so
// setting a result from here cannot start another round.
void BioretentionAnalysisViewModel::onPropertyChanged(const Platform::Properties::Property* property,
                                                      const Dom& value)
{
    if (m_refreshing)
        return;
    const char* const* inputs = bioInputs();
    for (int i = 0; i < 7; ++i) {
        if (property->getName() != inputs[i])
            continue;
        m_values[i] = value.asDouble(0.0);
        setPropertyValue(WaterQualityVolumeRef, Dom(getWaterQualityVolume()));
        setPropertyValue(AreaRequiredRef, getAreaRequired());
        // Listeners are told only after the commit succeeded; without a cell the edit lives in
        // m_values alone.
        if (m_cell.isValid() && storeCellInputs())
            assetsChanged.emit(true, false);
        return;
    }
}

// Overlays key by key: a missing or non-numeric entry keeps the value already in m_values. If only
// the ponding depth is stored, the other six stay at the rule's values. With no cell or no JSON
// object nothing changes and the result is false.
bool BioretentionAnalysisViewModel::readCellInputs()
{
    const auto cell = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelStorage::IBioretentionModelManip>(
        m_context, m_cell);
    if (!cell)
        return false;
    const Dom stored = Dom::FromJson(cell->getBioretentionInputs());
    if (!stored.isObject())
        return false;
    const char* const* inputs = bioInputs();
    for (int i = 0; i < 7; ++i)
        if (stored.has(inputs[i]) && stored[inputs[i]].isNumber())
            m_values[i] = stored[inputs[i]].asDouble(m_values[i]);
    return true;
}

// Writes all seven values, not just the edited one, so after the first stored edit later changes
// to the rule's defaults no longer show for this cell. If the commit fails, m_values still holds
// the edit.
bool BioretentionAnalysisViewModel::storeCellInputs()
{
    const auto cell = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelStorage::IBioretentionModelManip>(
        m_context, m_cell);
    if (!cell)
        return false;
    Dom stored = Dom::Object();
    const char* const* inputs = bioInputs();
    for (int i = 0; i < 7; ++i)
        stored[inputs[i]] = Dom(m_values[i]);
    cell->setBioretentionInputs(stored.ToJson());
    if (cell->commit())
        return true;
    KVON_LOG(Log::Warning, "The bioretention inputs could not be stored.");
    return false;
}

void BioretentionAnalysisViewModel::refresh()
{
    if (!m_cell.isValid()) {
        refresh(m_site);
        return;
    }
    // Keeps the handler out while the properties are set; otherwise a mere refresh could write the
    // cell and emit assetsChanged.
    m_refreshing = true;
    m_rule.loadClp();
    init();
    readCellInputs();
    showAll();
    m_refreshing = false;
}

// The site area is set apart from the loop because it comes from the site and has no slot in
// m_values.
void BioretentionAnalysisViewModel::showAll()
{
    const char* const* inputs = bioInputs();
    setPropertyValue(WaterQualityStormRef, Dom(m_values[0]));
    setPropertyValue(SiteAreaRef, Dom(getSiteArea()));
    for (int i = 1; i < 7; ++i)
        setPropertyValue(inputs[i], Dom(m_values[i]));
    setPropertyValue(WaterQualityVolumeRef, Dom(getWaterQualityVolume()));
    setPropertyValue(AreaRequiredRef, getAreaRequired());
}

// Switches to the given site and starts again from the rule; edits held in m_values are dropped,
// and no cell is read.
void BioretentionAnalysisViewModel::refresh(const ClassFeatureID& site)
{
    m_rule.loadClp();
    m_site = site;
    init();
    showAll();
}

} // namespace kvon::storage::core
