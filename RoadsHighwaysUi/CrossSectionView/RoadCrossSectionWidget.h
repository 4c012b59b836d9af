/*
 * Declares a plot widget that turns one station along a road into a drawn cross section. Stations
 * come in from the text box, the step buttons, and handlers for a selection in the model or a
 * moving gizmo, and the current one is held as a single number. The section for it travels as a
 * value object, handed by const reference to the title, the controls and the drawing steps. Those
 * steps take their look from plain fields that Qt properties write, so property values must be in
 * place before a refresh for that refresh to show them.
 */
#pragma once

// The plot of the active component road's cross section at the current
// station, with the station's title, a station box and steps to the next
// and previous incremental and critical stations laid over the plot. Its
// colours, switches and display configurations come from style sheets
// (qproperty- rules selecting on "displayConfig_N"). Main thread only.

#include <Studio/CrossSection/CrossSectionWidgetBase.h>

#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <Oriv_RoadsApp/RoadCrossSection.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <signals.h>

#include <QColor>
#include <QPen>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

// These stay at global scope: declared inside kvon they would name new, unrelated types. Only
// pointers to them are used here, so code that calls into a returned control must include its Qt
// header.
class QLabel;
class QLineEdit;
class QToolButton;

namespace kvon {

namespace AppLayer {
class InteractionContext;
}

// The property names are what qproperty- rules match, so renaming one cuts it off from its style
// sheet rule without a build error. A MEMBER property writes its field directly: no method of this
// class runs and nothing is redrawn. READ/WRITE properties go through accessors, some of them
// inherited, which can do more.
class RoadCrossSectionWidget : public CrossSectionWidgetBase {
    Q_OBJECT
    Q_PROPERTY(int numberOfDisplayConfigs READ numberOfDisplayConfigs WRITE setNumberOfDisplayConfigs)
    Q_PROPERTY(QString displayConfigTag READ displayConfigTag WRITE setDisplayConfigTag)
    Q_PROPERTY(double stationIncrementMeters READ stationIncrementMeters WRITE setStationIncrementMeters)
    Q_PROPERTY(double stationIncrementFeet READ stationIncrementFeet WRITE setStationIncrementFeet)
    Q_PROPERTY(bool showTerrainSurface MEMBER m_showTerrainSurface)
    Q_PROPERTY(bool showWaterSurface MEMBER m_showWaterSurface)
    Q_PROPERTY(bool showCutFillAreas MEMBER m_showCutFillAreas)
    Q_PROPERTY(bool showGradingSlopes MEMBER m_showGradingSlopes)
    Q_PROPERTY(bool showDatumSurface MEMBER m_showDatumSurface)
    Q_PROPERTY(bool showTopSurface MEMBER m_showTopSurface)
    Q_PROPERTY(bool showComponents MEMBER m_showComponents)
    Q_PROPERTY(bool showTopSurfaceGradeLabels MEMBER m_showTopSurfaceGradeLabels)
    Q_PROPERTY(bool showGradingSlopeLabels MEMBER m_showGradingSlopeLabels)
    Q_PROPERTY(bool showSuperelevationPoints MEMBER m_showSuperelevationPoints)
    Q_PROPERTY(bool showSuperelevationPivots MEMBER m_showSuperelevationPivots)
    Q_PROPERTY(bool showRightOfWays MEMBER m_showRightOfWays)
    Q_PROPERTY(bool showDimensions READ showDimensions WRITE setShowDimensions)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor toolbarBorderColor READ toolbarBorderColor WRITE setToolbarBorderColor)
    Q_PROPERTY(QColor gridLineColor READ gridLineColor WRITE setGridLineColor)
    Q_PROPERTY(QColor gridLabelColor READ gridLabelColor WRITE setGridLabelColor)
    Q_PROPERTY(QColor superelevationPointColor MEMBER m_superelevationPointColor)
    Q_PROPERTY(QColor superelevationPivotColor MEMBER m_superelevationPivotColor)
    Q_PROPERTY(QColor rightOfWayLineColor MEMBER m_rightOfWayLineColor)
    Q_PROPERTY(QColor rightOfWayLabelColor MEMBER m_rightOfWayLabelColor)
    Q_PROPERTY(QColor rightOfWayElevationColor MEMBER m_rightOfWayElevationColor)
    Q_PROPERTY(QColor dimensionLineColor READ dimensionLineColor WRITE setDimensionLineColor)
    Q_PROPERTY(QColor dimensionExtLineColor READ dimensionExtLineColor WRITE setDimensionExtLineColor)
    Q_PROPERTY(QColor dimensionLabelColor READ dimensionLabelColor WRITE setDimensionLabelColor)
    Q_PROPERTY(QColor gradeLabelColor MEMBER m_gradeLabelColor)
    Q_PROPERTY(QColor cutSlopeLabelColor MEMBER m_cutSlopeLabelColor)
    Q_PROPERTY(QColor fillSlopeLabelColor MEMBER m_fillSlopeLabelColor)
    Q_PROPERTY(QColor warningLabelColor MEMBER m_warningLabelColor)
    Q_PROPERTY(QColor roadComponentColor MEMBER m_roadComponentColor)
    Q_PROPERTY(QColor roadComponentShadeColor MEMBER m_roadComponentShadeColor)
    Q_PROPERTY(QColor roadLaneComponentColor MEMBER m_roadLaneComponentColor)
    Q_PROPERTY(QColor roadLaneComponentShadeColor MEMBER m_roadLaneComponentShadeColor)
    Q_PROPERTY(QColor roadShoulderComponentColor MEMBER m_roadShoulderComponentColor)
    Q_PROPERTY(QColor roadShoulderComponentShadeColor MEMBER m_roadShoulderComponentShadeColor)
    Q_PROPERTY(QColor roadCutSlopeColor MEMBER m_roadCutSlopeColor)
    Q_PROPERTY(QColor roadFillSlopeColor MEMBER m_roadFillSlopeColor)
    Q_PROPERTY(QColor roadDatumColor MEMBER m_roadDatumColor)
    Q_PROPERTY(QColor roadCutAreaShadeColor MEMBER m_roadCutAreaShadeColor)
    Q_PROPERTY(QColor roadFillAreaShadeColor MEMBER m_roadFillAreaShadeColor)
    Q_PROPERTY(QColor roadCutFillAreaLabelColor MEMBER m_roadCutFillAreaLabelColor)
    Q_PROPERTY(QColor terrainSurfaceColor MEMBER m_terrainSurfaceColor)
    Q_PROPERTY(QColor waterSurfaceColor MEMBER m_waterSurfaceColor)
    Q_PROPERTY(int roadComponentThickness MEMBER m_roadComponentThickness)
    Q_PROPERTY(int roadSlopeThickness MEMBER m_roadSlopeThickness)
    Q_PROPERTY(int roadDatumThickness MEMBER m_roadDatumThickness)
    Q_PROPERTY(int terrainSurfaceThickness MEMBER m_terrainSurfaceThickness)
    Q_PROPERTY(int waterSurfaceThickness MEMBER m_waterSurfaceThickness)
    Q_PROPERTY(int superelevationPointSize MEMBER m_superelevationPointSize)
    Q_PROPERTY(int superelevationPivotSize MEMBER m_superelevationPivotSize)
    Q_PROPERTY(int superelevationPivotThickness MEMBER m_superelevationPivotThickness)
    Q_PROPERTY(int rightOfWayThickness MEMBER m_rightOfWayThickness)
    Q_PROPERTY(int gridLabelSize READ gridLabelSize WRITE setGridLabelSize)
    Q_PROPERTY(int rightOfWayLabelSize MEMBER m_rightOfWayLabelSize)
    Q_PROPERTY(int rightOfWayPointSize MEMBER m_rightOfWayPointSize)
    Q_PROPERTY(int dimensionLabelSize READ dimensionLabelSize WRITE setDimensionLabelSize)
    Q_PROPERTY(int dimensionTopMargin READ dimensionTopMargin WRITE setDimensionTopMargin)
    Q_PROPERTY(int gradeLabelSize MEMBER m_gradeLabelSize)
    Q_PROPERTY(int cutFillAreaLabelSize MEMBER m_cutFillAreaLabelSize)
    Q_PROPERTY(int cutFillAreaLabelMargin MEMBER m_cutFillAreaLabelMargin)
    Q_PROPERTY(int warningLabelSize MEMBER m_warningLabelSize)

public:
    // A non-null parent owns the widget in the usual Qt way and deletes it; with null, the caller
    // must. explicit stops a bare QWidget pointer from turning into a new plot.
    explicit RoadCrossSectionWidget(QWidget* parent = nullptr);
    ~RoadCrossSectionWidget() override;

    void updateCrossSectionView(bool zoomToExtents) override;
    // Qt applies qproperty- rules when it polishes a widget, so changing the tag a rule selects on
    // does not by itself bring in the new values; the style must be applied again before drawing.
    void setDisplayConfig(const int& index, bool noRefresh) override;
    // Overrides of the base's setters, and also the WRITE side of two properties, so a style sheet
    // and C++ code take the same path here. Each setter reads its number in its own unit: 20
    // metres is about 65.6 feet.
    void setStationIncrementMeters(const double& increment) override;
    void setStationIncrementFeet(const double& increment) override;

    int numberOfDisplayConfigs() const { return m_numberOfDisplayConfigs; }
    // Also the WRITE side of a property, so a style sheet can supply the count; it is 0 until
    // something does.
    void setNumberOfDisplayConfigs(const int& count);

    // The road shown; null drops it and leaves the plot empty.
    void setViewModel(std::shared_ptr<RoadViewModels::CrossSectionViewModel> viewModel);
    // Refers to the member itself, so after setViewModel it shows the new road. Copy the
    // shared_ptr to keep the old view model alive past that call.
    const std::shared_ptr<RoadViewModels::CrossSectionViewModel>& viewModel() const { return m_viewModel; }

    // Returns the stored number without asking the view model; it is 0.0 before any station has
    // been set, whether or not the road has a station there.
    double currentStation() const { return m_currentStation; }
    // Clamped to the road's stations, then shown.
    void setCurrentStation(double station, bool zoomToExtents);
    // The nearest incremental (first on a tie) or critical station; no refresh.
    void snapToNearestStation(double station);
    void notifyCurrentCrossSection();
    // Returned by value, so the caller may keep or alter the result without touching the widget.
    RoadViewModels::RoadCrossSection currentSectionData() const;
    std::string sectionTitle(const RoadViewModels::RoadCrossSection& section) const;
    // Static, so the text depends on the type code alone and can be had without a widget or a
    // road.
    static std::string criticalStationTitle(int type);

    // The station controls, for the panel's layout and for tests.
    QLabel* stationTitle() const { return m_title; }
    // The getters are const but hand out modifiable controls, so a caller holding a const widget
    // can still change them.
    QLineEdit* stationBox() const { return m_stationBox; }
    QToolButton* nextIncrementButton() const { return m_nextIncrement; }
    QToolButton* prevIncrementButton() const { return m_prevIncrement; }
    QToolButton* nextCriticalButton() const { return m_nextCritical; }
    QToolButton* prevCriticalButton() const { return m_prevCritical; }

    // The points of each top-surface polyline drawn at the last refresh.
    const std::vector<std::vector<QPointF>>& topSurfaceRuns() const { return m_topSurfaceRuns; }
    // The grade labels' texts drawn at the last refresh.
    const QStringList& gradeLabels() const { return m_gradeLabels; }
    // The cut and fill totals' values as the legend shows them, after the
    // last refresh; empty when it showed no legend.
    const QStringList& cutFillLabels() const { return m_cutFillLabels; }

Q_SIGNALS:
    // Q_SIGNALS and Q_SLOTS are used because signals is also a namespace here
    // (signals::connections). Qt's lower-case signals macro would rewrite that name, so code that
    // includes this header must build with Qt's keywords turned off.
    void numberOfDisplayConfigsChanged(int count);
    void sectionTitleChanged(std::string title);

protected:
    // Qt calls this after the new size is in place, so size() already gives the new extent.
    void resizeEvent(QResizeEvent* event) override;
    // Virtual, but a call made from the base constructor would not reach this override, since this
    // class does not exist yet at that point.
    void initPlot() override;
    void onStationIncrementChanged(double incrementInMeters) override;

protected Q_SLOTS:
    // Takes no value, so the new station has to be read from the widget's own state and not from
    // the signal.
    void onCurrentStationValueChanged();
    // The click slots take no argument; Qt allows this and drops the checked flag that clicked
    // carries.
    void onNextIncrementClicked();
    void onPrevIncrementClicked();
    void onNextCriticalClicked();
    void onPrevCriticalClicked();

private:
    void onActiveObjectChanged(AppLayer::InteractionContext* context);
    void onCrossSectionSelectedInModel(double station);
    void onCrossSectionGizmoMoving(double station);
    void onFacetChanged();
    void onFeatureChanged(const ClassFeatureID& id);
    void fireCurrentSection(const RoadViewModels::RoadCrossSection& section);
    void updateStationControls(const RoadViewModels::RoadCrossSection& section);
    // The list and the direction are both arguments, so one routine can serve incremental and
    // critical stations, forward and back.
    void stepTo(const std::vector<double>& stations, bool forward);
    std::vector<double> criticalStationList() const;

    void drawTerrainSurface(const RoadViewModels::RoadCrossSection& section);
    void drawWaterSurfaces(const RoadViewModels::RoadCrossSection& section);
    // Takes a single slope where most neighbours take the whole section, so the caller picks the
    // slopes and calls once for each; the same goes for the slope labels.
    void drawGradingSlope(const RoadViewModels::GradingSlope& slope);
    void drawDatumSurface(const RoadViewModels::RoadCrossSection& section);
    void drawCutFillAreas(const RoadViewModels::RoadCrossSection& section);
    void drawGradingSlopeLabels(const RoadViewModels::GradingSlope& slope);
    void drawSuperelevationPoints(const RoadViewModels::RoadCrossSection& section);
    void drawSuperelevationPivots(const RoadViewModels::RoadCrossSection& section);
    void drawRightOfWays(const RoadViewModels::RoadCrossSection& section);
    void drawTopSurface(const RoadViewModels::RoadCrossSection& section);
    void drawComponents(const RoadViewModels::RoadCrossSection& section);
    void drawDimensions(const RoadViewModels::RoadCrossSection& section);
    void drawTopSurfaceGradeLabels(const RoadViewModels::RoadCrossSection& section);
    void drawRoundaboutWarning();
    // Pen and brush are looked up by the same kind code, so a new kind needs handling in both or
    // its outline and fill will not match.
    QPen componentPen(int kind) const;
    QBrush componentBrush(int kind) const;

    std::shared_ptr<RoadViewModels::CrossSectionViewModel> m_viewModel;
    ClassFeatureID m_roadId;
    QLabel* m_title = nullptr;
    QLineEdit* m_stationBox = nullptr;
    QToolButton* m_nextIncrement = nullptr;
    QToolButton* m_prevIncrement = nullptr;
    QToolButton* m_nextCritical = nullptr;
    QToolButton* m_prevCritical = nullptr;
    bool m_updating = false;
    bool m_gizmoDragging = false;
    double m_currentStation = 0.0;
    double m_lastReferenceElevation = 0.0;
    int m_numberOfDisplayConfigs = 0;
    signals::connections m_connections;
    std::vector<std::vector<QPointF>> m_topSurfaceRuns;
    QStringList m_gradeLabels;
    QStringList m_cutFillLabels;

    // These defaults apply at construction only. A style sheet that leaves a switch out does not
    // reset it: the field keeps its last value, so a configuration should set each switch it
    // depends on. The dimensions switch is not among these fields because it goes through
    // accessors.
    bool m_showTerrainSurface = true;
    bool m_showWaterSurface = true;
    bool m_showCutFillAreas = true;
    bool m_showGradingSlopes = true;
    bool m_showDatumSurface = true;
    bool m_showTopSurface = true;
    bool m_showComponents = true;
    bool m_showTopSurfaceGradeLabels = true;
    bool m_showGradingSlopeLabels = true;
    bool m_showSuperelevationPoints = true;
    bool m_showSuperelevationPivots = true;
    bool m_showRightOfWays = true;
    QColor m_superelevationPointColor{"#000000"};
    QColor m_superelevationPivotColor{"#000000"};
    QColor m_rightOfWayLineColor{"#000000"};
    QColor m_rightOfWayLabelColor{"#000000"};
    QColor m_rightOfWayElevationColor{"#000000"};
    QColor m_gradeLabelColor{"#000000"};
    QColor m_cutSlopeLabelColor{"#000000"};
    QColor m_fillSlopeLabelColor{"#000000"};
    // Default constructed, so isValid() is false until the property is set, unlike the other
    // colours here, which start valid.
    QColor m_warningLabelColor;
    QColor m_roadComponentColor{"#000000"};
    QColor m_roadComponentShadeColor{"#000000"};
    QColor m_roadLaneComponentColor{"#000000"};
    QColor m_roadLaneComponentShadeColor{"#000000"};
    QColor m_roadShoulderComponentColor{"#000000"};
    QColor m_roadShoulderComponentShadeColor{"#000000"};
    QColor m_roadCutSlopeColor{"#000000"};
    QColor m_roadFillSlopeColor{"#000000"};
    QColor m_roadDatumColor{"#000000"};
    // A six-digit colour is fully opaque, so an area filled with it hides what was painted
    // beneath. Shading that should let lines show through needs a colour with alpha, or must be
    // drawn first.
    QColor m_roadCutAreaShadeColor{"#D6D6D6"};
    QColor m_roadFillAreaShadeColor{"#D6D6D6"};
    QColor m_roadCutFillAreaLabelColor{"#D6D6D6"};
    QColor m_terrainSurfaceColor{"#000000"};
    QColor m_waterSurfaceColor{"#000000"};
    // Widths, not switches: a QPen of width 0 still draws a one-pixel line, so hide a part with
    // its show flag instead.
    int m_roadComponentThickness = 1;
    int m_roadSlopeThickness = 1;
    int m_roadDatumThickness = 1;
    int m_terrainSurfaceThickness = 1;
    int m_waterSurfaceThickness = 1;
    int m_superelevationPointSize = 1;
    int m_superelevationPivotSize = 3;
    int m_superelevationPivotThickness = 1;
    int m_rightOfWayThickness = 1;
    int m_rightOfWayLabelSize = 7;
    int m_rightOfWayPointSize = 7;
    int m_gradeLabelSize = 7;
    int m_cutFillAreaLabelSize = 18;
    // No sheet may set these two: our own defaults.
    int m_cutFillAreaLabelMargin = 6;
    int m_warningLabelSize = 12;
};

} // namespace kvon
