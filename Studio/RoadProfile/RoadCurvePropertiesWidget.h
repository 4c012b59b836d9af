#pragma once

// The curve properties table of the active road: the values of one PVI
// (grades, curve length, K, tangents; PC, PVI, PT and high or low point) or
// of one PI of the alignment (radius, tangents, spirals, design speed). It
// follows the interaction context's selections; PVI values can be retyped,
// each edit going straight to the road's profile and announced as one
// vertical change. Main thread only.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include <signals.h>

class QTableWidget;
class QTableWidgetItem;

namespace kvon {

class KvonDocument;
class KvonView;

namespace AppLayer {
class InteractionContext;
}

namespace ModelCore {
class IRoadModel;
}

class RoadCurvePropertiesWidget : public QWidget {
    Q_OBJECT

public:
    // The PI's values as the alignment gives them (metres); kind 2 has spirals.
    struct HorizontalCurveProperties {
        unsigned kind = 0;
        double radius = 0.0;
        double curveLength = 0.0;
        double spiralIn = 0.0;
        double spiralOut = 0.0;
        double tangentIn = 0.0;
        double tangentOut = 0.0;
        double piStation = 0.0;
        double pcStation = 0.0;
        double ptStation = 0.0;
    };

    explicit RoadCurvePropertiesWidget(QWidget* parent = nullptr);
    ~RoadCurvePropertiesWidget() override;

    // For observers and tests.
    QTableWidget* propertyTable() const { return m_props; }
    QTableWidget* geometryTable() const { return m_geom; }
    bool horizontalLayout() const { return m_bHorizontal; }
    const CONTROL_POINT_ID& shownPvi() const { return m_pviId; }

public Q_SLOTS:
    void onPropCellChanged(int row, int column);
    void onGeomCellChanged(int row, int column);
    void documentActivated(kvon::KvonView* pView);
    void onUserUnitChanged(kvon::UnitType unitType);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectInteractionContextSignals(AppLayer::InteractionContext* context);
    void onActiveObjectChanged(AppLayer::InteractionContext* context);
    void showVerticalCurve();
    void showHorizontalCurve(int piIndex, const Vec3d& position);
    void clearVerticalCurve();
    void clearValues();
    void fillVerticalProperties();
    void fillVerticalGeometry();
    void fillHorizontalProperties();
    void fillHorizontalGeometry();
    bool readPi(int piIndex);
    std::shared_ptr<ModelCore::IRoadModel> getMyRoadModel() const;

    void setupPropertyTable();
    void setupGeometryTable();
    void addPropertyRow(const QString& label);
    void addGeometryRow(const QString& label);
    void switchLayout(bool horizontal);
    void updateGeometryColumns();
    void updateTableHeights();

    // Writes a value cell; editable cells carry their raw value.
    void setValue(QTableWidget* table, int row, int column, const QString& text, bool editable = false,
                  const QString& raw = QString());
    void setRowShown(QTableWidget* table, int row, bool shown);
    bool setPviPosition(double station, double elevation);
    // The edit's value when it reads as a number that differs from the
    // cell's raw value; the cell gets `current` back when unreadable.
    bool editedValue(QTableWidgetItem* item, double& value) const;
    void restoreText(QTableWidget* table, int row, int column, const QString& text);
    void editDone(bool accepted);
    double plotElevation(double station, double elevation) const;

    std::vector<QString> m_propertyLabels;
    std::vector<QString> m_geometryLabels;
    KvonDocument* m_pDocument = nullptr;
    QTableWidget* m_props = nullptr;
    QTableWidget* m_geom = nullptr;
    Vec3d m_piPosition{0.0, 0.0, 0.0};
    bool m_bHorizontal = false;
    int m_piIndex = 0;
    CONTROL_POINT_ID m_pviId;
    HorizontalCurveProperties m_horizontalProps;
    ModelCore::VerticalCurveProperties m_verticalProps;
    // Tangent lengths beside the curve: the profile gives them per PVI.
    double m_tangentIn = 0.0;
    double m_tangentOut = 0.0;
    std::weak_ptr<ModelCore::IRoadModel> m_roadModel;
    int m_decimals = 6;
    signals::connections m_connections;
};

} // namespace kvon
