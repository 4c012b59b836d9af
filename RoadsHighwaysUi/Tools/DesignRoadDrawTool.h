#pragma once

// The tool that draws a new design road: always laid out by points of
// intersection.

#include "RoadDrawToolBase.h"

namespace kvon {

class DesignRoadDrawTool : public RoadDrawToolBase {
    Q_OBJECT

public:
    explicit DesignRoadDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~DesignRoadDrawTool() override;

    bool isElementBasedLayout() const override { return false; }
    // Refused with a warning: the tool stays PI-based.
    void setUseElementBasedLayout(bool elementBased) override;
    // The road is committed with the one the road-creation panel picks.
    void SetDrawStyle(const wchar_t* style) override;

protected:
    // ... and with the settings' style from the start.
    void setup() override;
};

} // namespace kvon
