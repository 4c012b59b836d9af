/*
 * Makes and updates basin and bioretention features from drawn markups. The base class reads and
 * checks the markup, then passes its outline and guid to createFeature or updateFeature, which
 * each kind of featurizer supplies. The guid is the link between the two: creation stores it as
 * the feature's parent, and a later update finds the feature through it. Ids are added to the
 * caller's list only after a successful commit, so the list tells what was really saved.
 */
#include "StorageFeaturizers.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelManip.h>
#include <Oriv_ModelCore/ModelStorage/StorageCreationContext.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon::storage::core {

namespace {

using ModelCore::CacheManager;
using ModelCore::ModelStorage::IBioretentionModelManip;
using ModelCore::ModelStorage::IDrainageBasinModelManip;

// Steps 4 to 6 of making a feature: its parent, its outline, its save.
void storageStoreNew(IDrainageBasinModelManip& feature, const wchar_t* markupGuid, const GeometryBuffer& geometry,
                     bool basin, std::vector<int64_t>& newIDs)
{
    // Parent and outline must be in place before the commit. Without the parent guid, a later
    // update of the markup couldn't find this feature.
    feature.setParent(Markup::DbTableName(), markupGuid ? markupGuid : L"");
    feature.setGeometry(std::make_shared<GeometryBuffer>(geometry));
    // Only a basin is told of its new outline; a bioretention area is saved just as drawn.
    if (basin)
        feature.onGeometryChanged();
    // The id is read after the commit, and a failed save adds nothing to the list.
    if (feature.commit())
        newIDs.push_back(feature.id().featureID);
}

template <typename Manip>
void storageUpdate(Database* db, const fdo::Expression& filter, const std::shared_ptr<GeometryBuffer>& geometry,
                   bool basin, std::vector<int64_t>& featureIDs)
{
    std::vector<std::shared_ptr<ModelCore::IFeature>> features;
    // Both kinds are looked up under the one basin feature type; the cast below then checks for
    // the wanted interface.
    if (!CacheManager::Instance()->getFeatures(CacheManager::GenerateContext(db), ModelCore::FeatureType_DrainageBasin,
                                               &filter, features)
        || features.empty())
        return;
    // Only the first match is updated, even if several features share the markup as parent. If it
    // lacks the wanted interface, nothing changes.
    auto feature = std::dynamic_pointer_cast<Manip>(features.front());
    if (!feature)
        return;
    feature->setGeometry(geometry);
    if (basin)
        feature->onGeometryChanged();
    if (feature->commit())
        featureIDs.push_back(feature->id().featureID);
}

} // namespace

DrainageBasinFeaturizerBase::DrainageBasinFeaturizerBase(Database* db, const LocalCS* localCS,
                                                         const wchar_t* resourcePath)
    : m_db(db)
    , m_localCS(localCS)
    , m_resourcePath(resourcePath ? resourcePath : L"")
{
}

DrainageBasinFeaturizerBase::~DrainageBasinFeaturizerBase() = default;

bool DrainageBasinFeaturizerBase::readMarkup(int64_t markupID, GeometryBuffer& geometry, short& assetClass,
                                             std::wstring& guid) const
{
    Markup markup(m_db);
    if (!markup.isValid() || !markup.queryID(markupID)) {
        KVON_LOG(Log::Warning, "Did not find requested markup feature.");
        return false;
    }
    GeometryBuffer stored;
    // A markup without points is refused, so an update can't replace a feature's outline with an
    // empty one. Unlike the other failures, this one isn't logged.
    if (!markup.getGeometryBuffer(stored) || stored.point_count() == 0)
        return false;
    const ClassID cls = markup.getAssetClassID();
    // Set before the check, so the caller sees the negative class when the target is refused. The
    // outline and guid are filled only on success.
    assetClass = short(cls);
    if (cls < 0) {
        KVON_LOG(Log::Warning, "Markup target is invalid.");
        return false;
    }
    guid = markup.getGuid();
    // Markups are kept in the model's coordinates, as the features made from them.
    geometry = stored;
    return true;
}

bool DrainageBasinFeaturizerBase::FeaturizeMarkup(std::vector<int64_t>& newIDs, int64_t markupID, int,
                                                  const wchar_t*, const Dom*) const
{
    GeometryBuffer geometry(8, GeometryBuffer::Dim_XY, false);
    short assetClass = -1;
    std::wstring guid;
    if (!readMarkup(markupID, geometry, assetClass, guid))
        return false;
    // createFeature returns nothing, so success is judged by growth of the list. Ids the caller
    // already had in it are kept and don't count: a list of 2 must reach 3.
    const size_t before = newIDs.size();
    createFeature(newIDs, assetClass, guid.c_str(), geometry);
    return newIDs.size() > before;
}

bool DrainageBasinFeaturizerBase::UpdateMarkupFeatures(int64_t markupID, std::vector<int64_t>& featureIDs,
                                                       short& assetClass) const
{
    GeometryBuffer geometry(8, GeometryBuffer::Dim_XY, false);
    std::wstring guid;
    if (!readMarkup(markupID, geometry, assetClass, guid))
        return false;
    // The outline is copied into a buffer of its own, which is handed to the feature and can
    // outlast this call.
    updateFeature(featureIDs, CityObject::CreateFilterByParentGuid(guid), std::make_shared<GeometryBuffer>(geometry));
    // True means that the markup was read, not that a feature changed; for that the caller has to
    // look at the id list.
    return true;
}

void BioretentionFeaturizer::createFeature(std::vector<int64_t>& newIDs, short, const wchar_t* markupGuid,
                                           const GeometryBuffer& geometry) const
{
    ModelCore::ModelStorage::BioretentionCreationContext creation;
    // The type of the creation context tells the cache what to make. A missing feature, or one
    // without the bioretention interface, ends the call with no id added.
    auto feature = std::dynamic_pointer_cast<IBioretentionModelManip>(
        CacheManager::Instance()->createFeature(CacheManager::GenerateContext(m_db), &creation));
    if (feature)
        storageStoreNew(*feature, markupGuid, geometry, false, newIDs);
}

void BioretentionFeaturizer::updateFeature(std::vector<int64_t>& featureIDs, const fdo::Expression& filter,
                                           const std::shared_ptr<GeometryBuffer>& geometry) const
{
    // The false flag leaves out the geometry notice, as when the area was first made.
    storageUpdate<IBioretentionModelManip>(m_db, filter, geometry, false, featureIDs);
}

// Without a record the analysis data stays as its type builds it. That is enough for updates,
// which don't read it.
DrainageBasinFeaturizer::DrainageBasinFeaturizer(Database* db, const LocalCS* localCS, const wchar_t* resourcePath)
    : DrainageBasinFeaturizerBase(db, localCS, resourcePath)
{
}

DrainageBasinFeaturizer::DrainageBasinFeaturizer(Database* db, const LocalCS* localCS, const wchar_t* resourcePath,
                                                 AnalysisData data)
    : DrainageBasinFeaturizerBase(db, localCS, resourcePath)
    , m_analysisData(std::move(data))
{
}

void DrainageBasinFeaturizer::createFeature(std::vector<int64_t>& newIDs, short, const wchar_t* markupGuid,
                                            const GeometryBuffer& geometry) const
{
    // Asked once up front, so that none of the values is formatted when debug logging is off.
    if (Log::DoAdd(Log::Debug)) {
        const AnalysisData& d = m_analysisData;
        KVON_LOG(Log::Debug, "\n [X] siteArea is " << d.siteArea);
        KVON_LOG(Log::Debug, "\n [X] AEP years is " << d.aepYears);
        KVON_LOG(Log::Debug, "\n [X] IDFDataId is " << ToUtf8(d.idfDataId));
        KVON_LOG(Log::Debug, "\n [X] preDevelopmentRunoffCoefficient is " << d.preDevelopmentRunoffCoefficient);
        KVON_LOG(Log::Debug, "\n [X] preTimeOfConcentration is " << d.preTimeOfConcentration);
        KVON_LOG(Log::Debug, "\n [X] postDevelopmentRunoffCoefficient is " << d.postDevelopmentRunoffCoefficient);
        KVON_LOG(Log::Debug, "\n [X] postTimeOfConcentration is " << d.postTimeOfConcentration);
        KVON_LOG(Log::Debug, "\n [X] requiredVolume is " << d.requiredVolume);
        KVON_LOG(Log::Debug, "\n [X] status is " << (d.status == 0 ? "Analyzed" : "OutOfData"));
    }
    // The analysis data goes in with the creation context, so the basin has it from the start and
    // the first commit covers it.
    ModelCore::ModelStorage::DrainageBasinCreationContext creation(m_analysisData);
    auto feature = std::dynamic_pointer_cast<IDrainageBasinModelManip>(
        CacheManager::Instance()->createFeature(CacheManager::GenerateContext(m_db), &creation));
    if (feature)
        storageStoreNew(*feature, markupGuid, geometry, true, newIDs);
}

void DrainageBasinFeaturizer::updateFeature(std::vector<int64_t>& featureIDs, const fdo::Expression& filter,
                                            const std::shared_ptr<GeometryBuffer>& geometry) const
{
    // The outline is replaced and the basin told of it before the save; the analysis data held
    // here plays no part.
    storageUpdate<IDrainageBasinModelManip>(m_db, filter, geometry, true, featureIDs);
}

} // namespace kvon::storage::core
