#pragma once

// The tool that draws a ramp: a component road always laid out by
// elements.

#include "ComponentRoadDrawTool.h"

namespace kvon {

class RampDrawTool : public ComponentRoadDrawTool {
    Q_OBJECT

public:
    explicit RampDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~RampDrawTool() override;

    bool isElementBasedLayout() const override { return true; }
};

} // namespace kvon
