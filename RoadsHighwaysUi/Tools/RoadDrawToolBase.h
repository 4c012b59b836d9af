#pragma once

// Base of the tools that lay out a new road: the design road, the
// component road and the ramp. It keeps the user's layout mode (element
// by element, or by points of intersection) in the application settings:
// read when the tool is set up, written back at teardown when it changed.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>

#include <signals.h>

#include <memory>
#include <optional>

class QSettings;

namespace kvon {

class RoadDrawToolBase : public DesignGeometryDrawToolBase {
    Q_OBJECT

public:
    ~RoadDrawToolBase() override;

    bool ShowContentBrowser() const override { return false; }

    virtual bool isElementBasedLayout() const;
    // Called by the road-creation panel when the user switches the mode.
    virtual void setUseElementBasedLayout(bool elementBased);

    // The stored layout mode; PI-based without the key or without settings.
    static bool readUseElementBasedLayout(const QSettings* settings);
    // Stores the mode only when it differs from the stored one.
    static void writeUseElementBasedLayout(QSettings* settings, bool elementBased);

protected:
    RoadDrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent);

    void setup() override;
    // Also gives up the context's active road: the next road starts fresh.
    void teardown() override;
    void unhighlightFeature() override;
    // A road featurizer on the tool's database; null without database.
    std::unique_ptr<DesignGeometryFeaturizerBase> createFeaturizer() const override;
    // The layout actions the core offers, in order: by elements (starting
    // with the three-point curve) or by PIs.
    std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> createConfigurator() const override;
    // "roads.config" with the road tools' fixed switches: the total length
    // on; grip point, a-value, mid markup point and the end clues off; the
    // PI grips off when laying out by elements.
    std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator> createFeaturePropertyConfigurator() const override;
    // The style (and, for a component road, the assembly's references) the
    // next committed road takes; nothing without a road featurizer.
    void setFeaturizerOverrideStyle(const std::wstring& style, const Dom& assemblyReferences = Dom());
    // One usage way point per committed road: style or assembly, layout,
    // the panel's choices and what the drawing controller counted.
    void logWendleData() const override;

    bool elementBasedLayout = false;
    signals::connections connections;

private:
    // Each change of the drawn geometry: the road model of the road being
    // drawn follows it, and so does the profile view that shows it.
    void onDrawnGeometryChanged();

    // The panel's curve and speed, carried to the controller of the next road.
    std::optional<DesignGeom::CurveValues> m_creationCurve;
    double m_creationSpeed = 0.0;
    // The panel's standards, function and speed, carried the same way.
    std::wstring m_creationStandards;
    std::wstring m_creationFunction;
    double m_creationDefaultSpeed = 0.0;
};

} // namespace kvon
