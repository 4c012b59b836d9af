#pragma once

// The cached analysis of model features: the object layer keyed by the
// feature's GUID.

#include "ObjectAnalysisManager.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {
namespace analysis {

template <class T>
class AssetAnalysisManager : public ObjectAnalysisManager<T> {
    using Base = ObjectAnalysisManager<T>;

public:
    using C = typename Base::C;
    using Record = typename Base::Record;
    using Base::analyze;
    using Base::getHeadRecord;

    explicit AssetAnalysisManager(api::CoreModel* model) : Base(model), m_model(model) {}

    virtual bool getAssetInfo(const ClassFeatureID& id, T& info) = 0;

    std::shared_ptr<Record> analyze(const ClassFeatureID& id, const C& config)
    {
        const std::wstring guid = getAssetGUID(id);
        return guid.empty() ? nullptr : analyze(guid, config);
    }

    std::shared_ptr<Record> getHeadRecord(const ClassFeatureID& id)
    {
        const std::wstring guid = getAssetGUID(id);
        return guid.empty() ? nullptr : getHeadRecord(guid);
    }

protected:
    api::CoreModel* model() const { return m_model; }

private:
    std::wstring getAssetGUID(const ClassFeatureID& id) const
    {
        if (!m_model || !m_model->Db() || !id.isValid())
            return {};
        DatabaseTable table(m_model->Db(), id.classID);
        if (!table.isValid() || !table.queryID(id.featureID))
            return {};
        std::wstring guid = table.getGuid();
        table.endQuery();
        return guid;
    }

    api::CoreModel* m_model = nullptr;
};

} // namespace analysis
} // namespace kvon
