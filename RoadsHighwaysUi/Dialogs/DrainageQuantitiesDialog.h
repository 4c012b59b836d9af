#pragma once

// The drainage quantities of one road between two stations: a tab per
// table of the take-off (drainage pipes, inlets, manholes, outfalls,
// culverts, generic pipes and connectors), each a tree of the kind, its
// shapes or families and their sizes; the current tab exports as CSV in the
// attribute table's form. Stations are shown in the display unit of
// lengths; depth ranges are split at 1.5, 3.0 and 4.5 m (5, 10, 15 ft).

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QDialog>

#include <vector>

class QDoubleSpinBox;
class QStandardItemModel;
class QTabWidget;

namespace kvon {

class DrainageQuantitiesDialog : public QDialog {
    Q_OBJECT
public:
    DrainageQuantitiesDialog(const ClassFeatureID& road, QWidget* parent = nullptr);
    ~DrainageQuantitiesDialog() override;

    // The tree of one take-off table: "Name", a column per plain title and,
    // for values by depth range, one per range title then "Unknown depth".
    static QStandardItemModel* tableModel(const Dom& table, const std::vector<double>& separators,
                                          QObject* parent);
    static std::vector<double> depthSeparators();

    // Takes off the stations in the fields again.
    void refresh();
    // Writes the current tab; false (logged) when it cannot be written.
    bool exportCurrentTab(const QString& path) const;

private:
    void onExport();

    ClassFeatureID m_road;
    double m_toMetres = 1.0;
    std::pair<double, double> m_stations{0.0, 0.0};
    QDoubleSpinBox* m_from = nullptr;
    QDoubleSpinBox* m_to = nullptr;
    QTabWidget* m_tabs = nullptr;
};

} // namespace kvon
