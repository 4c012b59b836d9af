#pragma once

// The user's model list: the records of every model the home screen shows,
// local, connected, cloud and sample alike. The application shell fills it
// (its home-screen model asks the model providers); framework code looks
// records up, for example whether the open model is read-only.

#include <Framework/ModelData/ModelData.h>

#include <signals.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class KvonModel;

class UserModels {
public:
    using Records = std::vector<std::shared_ptr<ModelData>>;

    UserModels();
    virtual ~UserModels();
    UserModels(const UserModels&) = delete;
    UserModels& operator=(const UserModels&) = delete;

    // The content changed (also right after the list emptied itself at the
    // start of a reset).
    signals::signal<void()> modelsChanged;
    signals::signal<void(Records)> modelsAdded;
    signals::signal<void(Records)> modelsUpdated;
    signals::signal<void(Records)> modelsRemoved;
    signals::signal<void()> resetStarted;
    // Every provider finished the reset (or the reset was cancelled).
    signals::signal<void()> resetFinished;
    // The model with this uri is to be disconnected from the cloud service;
    // the application closes it first when it is the open one.
    signals::signal<void(std::wstring)> modelDisconnectRequested;

    // A snapshot of the current records.
    virtual Records data() const = 0;
    // Refills the list.
    virtual void reset() = 0;

    // ISO 8601 local time of the last completed reset (of construction
    // before the first one).
    std::wstring getTimestampLastUpdate() const;
    bool resetInProgress() const;

    // The record with both cloud numbers; empty when either is -1 or none matches.
    std::shared_ptr<ModelData> findData(int groupId, int modelId) const;
    // The record whose uri, upper-cased, equals the normalised path upper-cased.
    std::shared_ptr<ModelData> findData(const wchar_t* path) const;
    // The record of an open model: by cloud numbers when it has a model id,
    // else by its path; made by createModelData when the list has none.
    std::shared_ptr<ModelData> getModelData(KvonModel* model);
    // The record with this id.
    std::shared_ptr<ModelData> getModelData(const std::wstring& recordId) const;

protected:
    // A new record for an open model the list does not hold.
    virtual std::shared_ptr<ModelData> createModelData(KvonModel* model) = 0;

    // Now, as getTimestampLastUpdate gives it.
    static std::wstring NowText();

    std::wstring timestampLastUpdate;
    std::atomic<bool> resetInProgressFlag{false};
};

} // namespace kvon
