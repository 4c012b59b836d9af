#pragma once

// Keeps the terrain library in step with one model's edits: whatever may
// have changed its terrain (a regeneration, a committed change, an undo, a
// data source switched, features rolled back) makes the library's objects
// read that model's ground again on their next query, so one kept across
// edits (a bridge's clearance ground) never answers the ground as it was.

#include <Oriv_Platform/Math/BBox.h>

#include <atomic>
#include <map>
#include <vector>

namespace kvon {

struct DiffStat;

namespace api {
class CoreModel;
}

class TerrainUpdateEventHandler {
public:
    explicit TerrainUpdateEventHandler(api::CoreModel& model);
    ~TerrainUpdateEventHandler();
    TerrainUpdateEventHandler(const TerrainUpdateEventHandler&) = delete;
    TerrainUpdateEventHandler& operator=(const TerrainUpdateEventHandler&) = delete;

    // The areas regenerated, per class; null: the whole model.
    void onCityRefresh(const std::map<short, std::vector<BBox2d>>* areas);
    void onChangeCommitted();
    void onUndo();
    void onDataSourceChanged();
    void onFeatureRolledback(const DiffStat& stat);

    // How often the model's terrain was reported changed (notifications may
    // come from any thread).
    int changes() const { return m_changes.load(); }

private:
    void changed();

    api::CoreModel& m_model;
    std::atomic<int> m_changes{0};
};

} // namespace kvon
