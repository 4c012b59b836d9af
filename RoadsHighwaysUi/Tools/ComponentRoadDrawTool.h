#pragma once

// The tool that draws a new component road, laid out by elements or by
// points of intersection as the user last chose.

#include "RoadDrawToolBase.h"

namespace kvon {

class ComponentRoadDrawTool : public RoadDrawToolBase {
    Q_OBJECT

public:
    explicit ComponentRoadDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~ComponentRoadDrawTool() override;
};

} // namespace kvon
