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

class QLabel;
class QLineEdit;
class QToolButton;

namespace kvon {

namespace AppLayer {
class InteractionContext;
}

class RoadCrossSectionWidget : public CrossSectionWidgetBase {
    Q_OBJECT
    Q_PROPERTY(int numberOfDisplayConfigs READ numberOfDisplayConfigs WRITE setNumberOfDisplayConfigs)
    Q_PROPERTY(QString displayConfigTag READ displayConfigTag WRITE setDisplayConfigTag)
    Q_PROPERTY(double stationIncrementMeters READ stationIncrementMeters WRITE setStationIncrementMeters)
    Q_PROPERTY(double stationIncrementFeet READ stationIncrementFeet WRITE setStationIncrementFeet)
    Q_PROPERTY(bool showTerrainSurface MEMBER m_showTerrainSurface)
    Q_PROPERTY(bool showTopSurface MEMBER m_showTopSurface)
    Q_PROPERTY(bool showComponents MEMBER m_showComponents)
    Q_PROPERTY(bool showTopSurfaceGradeLabels MEMBER m_showTopSurfaceGradeLabels)
    Q_PROPERTY(bool showDimensions READ showDimensions WRITE setShowDimensions)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor dimensionLineColor READ dimensionLineColor WRITE setDimensionLineColor)
    Q_PROPERTY(QColor dimensionExtLineColor READ dimensionExtLineColor WRITE setDimensionExtLineColor)
    Q_PROPERTY(QColor dimensionLabelColor READ dimensionLabelColor WRITE setDimensionLabelColor)
    Q_PROPERTY(QColor gradeLabelColor MEMBER m_gradeLabelColor)
    Q_PROPERTY(QColor warningLabelColor MEMBER m_warningLabelColor)
    Q_PROPERTY(QColor roadComponentColor MEMBER m_roadComponentColor)
    Q_PROPERTY(QColor roadComponentShadeColor MEMBER m_roadComponentShadeColor)
    Q_PROPERTY(QColor roadLaneComponentColor MEMBER m_roadLaneComponentColor)
    Q_PROPERTY(QColor roadLaneComponentShadeColor MEMBER m_roadLaneComponentShadeColor)
    Q_PROPERTY(QColor roadShoulderComponentColor MEMBER m_roadShoulderComponentColor)
    Q_PROPERTY(QColor roadShoulderComponentShadeColor MEMBER m_roadShoulderComponentShadeColor)
    Q_PROPERTY(QColor terrainSurfaceColor MEMBER m_terrainSurfaceColor)
    Q_PROPERTY(int roadComponentThickness MEMBER m_roadComponentThickness)
    Q_PROPERTY(int terrainSurfaceThickness MEMBER m_terrainSurfaceThickness)
    Q_PROPERTY(int gradeLabelSize MEMBER m_gradeLabelSize)
    Q_PROPERTY(int warningLabelSize MEMBER m_warningLabelSize)

public:
    explicit RoadCrossSectionWidget(QWidget* parent = nullptr);
    ~RoadCrossSectionWidget() override;

    void updateCrossSectionView(bool zoomToExtents) override;
    void setDisplayConfig(const int& index, bool noRefresh) override;
    void setStationIncrementMeters(const double& increment) override;
    void setStationIncrementFeet(const double& increment) override;

    int numberOfDisplayConfigs() const { return m_numberOfDisplayConfigs; }
    void setNumberOfDisplayConfigs(const int& count);

    // The road shown; null drops it and leaves the plot empty.
    void setViewModel(std::shared_ptr<RoadViewModels::CrossSectionViewModel> viewModel);
    const std::shared_ptr<RoadViewModels::CrossSectionViewModel>& viewModel() const { return m_viewModel; }

    double currentStation() const { return m_currentStation; }
    // Clamped to the road's stations, then shown.
    void setCurrentStation(double station, bool zoomToExtents);
    // The nearest incremental (first on a tie) or critical station; no refresh.
    void snapToNearestStation(double station);
    void notifyCurrentCrossSection();
    RoadViewModels::RoadCrossSection currentSectionData() const;
    std::string sectionTitle(const RoadViewModels::RoadCrossSection& section) const;
    static std::string criticalStationTitle(int type);

    // The station controls, for the panel's layout and for tests.
    QLabel* stationTitle() const { return m_title; }
    QLineEdit* stationBox() const { return m_stationBox; }
    QToolButton* nextIncrementButton() const { return m_nextIncrement; }
    QToolButton* prevIncrementButton() const { return m_prevIncrement; }
    QToolButton* nextCriticalButton() const { return m_nextCritical; }
    QToolButton* prevCriticalButton() const { return m_prevCritical; }

    // The points of each top-surface polyline drawn at the last refresh.
    const std::vector<std::vector<QPointF>>& topSurfaceRuns() const { return m_topSurfaceRuns; }
    // The grade labels' texts drawn at the last refresh.
    const QStringList& gradeLabels() const { return m_gradeLabels; }

Q_SIGNALS:
    void numberOfDisplayConfigsChanged(int count);
    void sectionTitleChanged(std::string title);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void initPlot() override;
    void onStationIncrementChanged(double incrementInMeters) override;

protected Q_SLOTS:
    void onCurrentStationEdited();
    void onNextIncrementClicked();
    void onPrevIncrementClicked();
    void onNextCriticalClicked();
    void onPrevCriticalClicked();

private:
    void onActiveObjectChanged(AppLayer::InteractionContext* context);
    void onCrossSectionSelectedInModel(double station);
    void onCrossSectionGizmoMoving(double station);
    void onFacetChanged();
    void fireCurrentSection(const RoadViewModels::RoadCrossSection& section);
    void updateStationControls(const RoadViewModels::RoadCrossSection& section);
    void stepTo(const std::vector<double>& stations, bool forward);
    std::vector<double> criticalStationList() const;

    void drawTerrainSurface(const RoadViewModels::RoadCrossSection& section);
    void drawTopSurface(const RoadViewModels::RoadCrossSection& section);
    void drawComponents(const RoadViewModels::RoadCrossSection& section);
    void drawDimensions(const RoadViewModels::RoadCrossSection& section);
    void drawTopSurfaceGradeLabels(const RoadViewModels::RoadCrossSection& section);
    void drawRoundaboutWarning();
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

    bool m_showTerrainSurface = true;
    bool m_showTopSurface = true;
    bool m_showComponents = true;
    bool m_showTopSurfaceGradeLabels = true;
    QColor m_gradeLabelColor{"#000000"};
    int m_gradeLabelSize = 7;
    QColor m_warningLabelColor;
    QColor m_roadComponentColor{"#000000"};
    QColor m_roadComponentShadeColor{"#000000"};
    QColor m_roadLaneComponentColor{"#000000"};
    QColor m_roadLaneComponentShadeColor{"#000000"};
    QColor m_roadShoulderComponentColor{"#000000"};
    QColor m_roadShoulderComponentShadeColor{"#000000"};
    QColor m_terrainSurfaceColor{"#000000"};
    int m_roadComponentThickness = 1;
    int m_terrainSurfaceThickness = 1;
    int m_warningLabelSize = 12;
};

} // namespace kvon
