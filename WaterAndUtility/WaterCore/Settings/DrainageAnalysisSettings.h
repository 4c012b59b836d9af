#pragma once

// The watershed-analysis settings of the process: the terrain grid spacing,
// the flow-accumulation threshold with its lower bound that follows the grid
// spacing (a threshold area of at least 5000 square units), the pin scales and
// two switches. Kept in "Drainage/Settings/DrainageAnalysisSettings.json"
// below the resource data folder unless another path is set.

#include <cstdint>
#include <string>

namespace kvon {

class DrainageAnalysisSettings {
public:
    // Made on the first call with the file's values (the defaults when the
    // file cannot be read); never destroyed.
    static DrainageAnalysisSettings* Instance();
    static void SetSettingsFilePath(const std::wstring& path);

    // True when the file was read and held a "WatershedAnalysis" object;
    // otherwise every value stays as it was.
    bool reload();
    bool save();

    double getGridSpacing() const { return gridSpacing; }
    int32_t getThreshold() const { return threshold; }
    int32_t getMinThreshold() const { return minThreshold; }
    double getPointPinScale() const { return pointPinScale; }
    double getRoadPinScale() const { return roadPinScale; }
    bool shouldSmoothWatershed() const { return smoothWatershed; }
    bool shouldExportExistingGround() const { return exportExistingGround; }
    double getThresholdArea() const { return gridSpacing * gridSpacing * threshold; }
    static double getMinGridSpacing() { return 10.0; }
    static double getMaxGridSpacing() { return 50.0; }
    static int32_t getMaxThreshold() { return 150; }

    // Each refuses a value out of its range with false and keeps the old one.
    bool setGridSpacing(double value);
    bool setThreshold(int32_t value);
    bool setPointPinScale(double value);
    bool setRoadPinScale(double value);
    void setSmoothWatershed(bool value) { smoothWatershed = value; }
    void setExportExistingGround(bool value) { exportExistingGround = value; }

protected:
    DrainageAnalysisSettings() = default;
    bool initialize();

private:
    static std::wstring getSettingsFilePath();
    bool validateThreshold(int32_t value) const;
    void updateMinThreshold();
    bool readFromJson(const std::wstring& path);
    bool saveToJson(const std::wstring& path) const;

    int32_t threshold = 100;
    int32_t minThreshold = 20;
    double gridSpacing = 20.0;
    double pointPinScale = 1.0;
    double roadPinScale = 1.0;
    bool smoothWatershed = false;
    bool exportExistingGround = true;
};

} // namespace kvon
