#pragma once

// Turn a sketched markup into a storage feature (a bioretention area or a
// detention basin), or give the features made from a markup its new
// outline. They read the markup row (asset class, GUID, geometry) and make
// and store the feature through the feature cache with a storage creation
// context (feature type 23); the feature keeps the markup as its parent.
// Nothing is thrown: a missing or invalid markup is logged, a failed
// creation or save only leaves the feature out of the list.

#include <Oriv_ModelCore/ModelStorage/DrainageBasinAnalysisData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fdo {
class Expression;
}

namespace kvon {
class Database;
class Dom;
class GeometryBuffer;
class LocalCS;
} // namespace kvon

namespace kvon::storage::core {

class DrainageBasinFeaturizerBase {
public:
    DrainageBasinFeaturizerBase(Database* db, const LocalCS* localCS, const wchar_t* resourcePath);
    DrainageBasinFeaturizerBase(const DrainageBasinFeaturizerBase&) = default;
    virtual ~DrainageBasinFeaturizerBase();

    // Makes the feature of one markup and appends its row number. The last
    // three arguments are not used.
    bool FeaturizeMarkup(std::vector<int64_t>& newIDs, int64_t markupID, int geometryType,
                         const wchar_t* styleName, const Dom* properties) const;
    // Gives the feature made from the markup its outline; appends the rows
    // saved and answers the markup's asset class.
    bool UpdateMarkupFeatures(int64_t markupID, std::vector<int64_t>& featureIDs, short& assetClass) const;

protected:
    bool readMarkup(int64_t markupID, GeometryBuffer& geometry, short& assetClass, std::wstring& guid) const;
    virtual void createFeature(std::vector<int64_t>& newIDs, short assetClass, const wchar_t* markupGuid,
                               const GeometryBuffer& geometry) const = 0;
    virtual void updateFeature(std::vector<int64_t>& featureIDs, const fdo::Expression& filter,
                               const std::shared_ptr<GeometryBuffer>& geometry) const = 0;

    Database* m_db;
    const LocalCS* m_localCS;
    std::wstring m_resourcePath;
};

class BioretentionFeaturizer : public DrainageBasinFeaturizerBase {
public:
    using DrainageBasinFeaturizerBase::DrainageBasinFeaturizerBase;

protected:
    void createFeature(std::vector<int64_t>& newIDs, short assetClass, const wchar_t* markupGuid,
                       const GeometryBuffer& geometry) const override;
    void updateFeature(std::vector<int64_t>& featureIDs, const fdo::Expression& filter,
                       const std::shared_ptr<GeometryBuffer>& geometry) const override;
};

class DrainageBasinFeaturizer : public DrainageBasinFeaturizerBase {
public:
    using AnalysisData = ModelCore::ModelStorage::DrainageBasinAnalysisData;

    DrainageBasinFeaturizer(Database* db, const LocalCS* localCS, const wchar_t* resourcePath);
    DrainageBasinFeaturizer(Database* db, const LocalCS* localCS, const wchar_t* resourcePath, AnalysisData data);

    void setAnalysisData(AnalysisData data) { m_analysisData = std::move(data); }

protected:
    void createFeature(std::vector<int64_t>& newIDs, short assetClass, const wchar_t* markupGuid,
                       const GeometryBuffer& geometry) const override;
    void updateFeature(std::vector<int64_t>& featureIDs, const fdo::Expression& filter,
                       const std::shared_ptr<GeometryBuffer>& geometry) const override;

private:
    AnalysisData m_analysisData;
};

} // namespace kvon::storage::core
