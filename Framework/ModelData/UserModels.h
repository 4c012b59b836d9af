#pragma once

// The user's model list: the records of every model the home screen shows.
// The application shell fills it; framework code looks records up.

#include <Framework/ModelData/ModelData.h>

#include <memory>
#include <vector>

namespace kvon {

class KvonModel;

class UserModels {
public:
    UserModels();
    virtual ~UserModels();
    UserModels(const UserModels&) = delete;
    UserModels& operator=(const UserModels&) = delete;

    // A snapshot of the current records.
    virtual std::vector<std::shared_ptr<ModelData>> data() const = 0;
    // Refills the list.
    virtual void reset() = 0;

    // The record with both cloud numbers; empty when either is -1 or none matches.
    std::shared_ptr<ModelData> findData(int groupId, int modelId) const;

protected:
    // A new record for an open model the list does not hold.
    virtual std::shared_ptr<ModelData> createModelData(KvonModel* model) = 0;
};

} // namespace kvon
