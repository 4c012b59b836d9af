#pragma once

// The change statistics of the active proposal since it branched from (or
// last merged with) the master: per class the numbers of added, modified
// and removed features and the quantities that came and went, and per
// feature a record of its change. Results are keyed by the class's table
// name (UTF-8). Nothing is committed.

#include "ProposalCallback.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

enum class ChangeType : int { Added = 0, Modified = 1, Removed = 2 };

struct ClassChangeTotals {
    int32_t added = 0;
    int32_t modified = 0;
    int32_t removed = 0;
    double addedArea = 0, removedArea = 0;
    double addedFloorSpace = 0, removedFloorSpace = 0;
    double addedLength = 0, removedLength = 0;
    double addedVolume = 0, removedVolume = 0;
};

struct ChangeRecord {
    int64_t featureId = 0;
    ChangeType kind = ChangeType::Added;
};
struct AreaChangeRecord {
    int64_t featureId = 0;
    ChangeType kind = ChangeType::Added;
    double area = 0;
};
struct BuildingChangeRecord {
    int64_t featureId = 0;
    ChangeType kind = ChangeType::Added;
    double planArea = 0;
    double floorSpace = 0;
};
struct LinearChangeRecord {
    int64_t featureId = 0;
    ChangeType kind = ChangeType::Added;
    double area = 0;
    double length = 0;
    bool tunnel = false;
    double volume = 0;
};

class StatComputer : public ProposalCallback {
public:
    // Width and height of a transportation style; false when unknown.
    using StyleDimensions = std::function<bool(const std::wstring& style, double& width, double& height)>;

    StatComputer(DbVersions* store, UTMSelector* selector);
    // Where road and railway styles get their width and height (the panel
    // hands it RoadWidthStyleUtilities over the model's styles); without it
    // roads and railways count their length only.
    void setStyleDimensions(StyleDimensions dimensions) { m_dimensions = std::move(dimensions); }

    bool EndDiff() override;

    std::map<std::string, ClassChangeTotals> classTotals;
    std::map<std::string, std::vector<ChangeRecord>> baseChanges;
    std::map<std::string, std::vector<AreaChangeRecord>> areaChanges;
    std::map<std::string, std::vector<BuildingChangeRecord>> buildingChanges;
    std::map<std::string, std::vector<LinearChangeRecord>> transportationChanges;
    std::map<std::string, std::vector<LinearChangeRecord>> pipeChanges;
    std::map<std::wstring, std::pair<double, double>> styleDimensions;

private:
    StyleDimensions m_dimensions;
};

} // namespace kvon
