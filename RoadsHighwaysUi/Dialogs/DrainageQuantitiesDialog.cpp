/*
 * Turns the drainage take-off of a road, delivered as JSON, into one tree view per table. The
 * constructor sets up the unit factor and the station limits, then calls refresh, which runs again
 * after each finished edit of a station field. A refresh converts the fields back to metres,
 * fetches the tables and replaces all tabs. Records become rows through a recursive walk, where
 * the column titles and depth ranges fix the number of cells. Export works on the model of the
 * current tab, so it writes what was last taken off.
 */
#include "DrainageQuantitiesDialog.h"

#include <WaterAndUtility/WaterCore/PavementDrainage/Quantities/DrainagePipesQuantities.h>
#include <WaterAndUtility/WaterCore/Quantities/DrainageQuantities.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesUtils.h>

#include <Framework/Widgets/DataTable/CsvExportVisitor.h>

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace kvon {

namespace {

// For these types a record's value is not plain text but a JSON text with one entry per depth
// range, so each title spreads over several columns.
bool dqdRanged(const std::string& type)
{
    static const std::set<std::string> ranged{"Drainage Pipes", "Inlets", "Manholes"};
    return ranged.count(type) > 0;
}

// Whole numbers print without decimals; a value that is neither text nor number, such as null for
// a range without an entry, leaves the cell empty.
QString dqdText(const Dom& value)
{
    if (value.isString())
        return QString::fromStdString(value.asString());
    if (value.isNumber())
        return value.isInt() ? QString::number(value.asInt()) : QString::number(value.asDouble());
    return QString();
}

// One record's row: its name, then its values by column title.
QList<QStandardItem*> dqdRow(const Dom& record, const std::vector<std::pair<std::string, std::string>>& titles,
                             bool ranged, const QStringList& ranges)
{
    QList<QStandardItem*> row{new QStandardItem(QString::fromStdString(record["Name"].asString()))};
    for (const auto& title : titles) {
        // The second half of a title pair is the key into the record; the first is only the
        // heading.
        const std::string text = record[title.second].asString();
        if (!ranged) {
            row << new QStandardItem(QString::fromStdString(text));
            continue;
        }
        // Empty text is not valid JSON, so it is parsed as null. The loop below still adds a cell
        // per range, which keeps the columns after it under their headings.
        const Dom byRange = Dom::FromJson(text.empty() ? std::string("null") : text);
        for (const QString& range : ranges)
            row << new QStandardItem(dqdText(byRange[range.toStdString()]));
    }
    for (QStandardItem* cell : row)
        cell->setEditable(false);
    return row;
}

// Walks "Items" depth first. Children hang on the first cell of their parent's row, because a tree
// view shows only the children of column 0. The same titles and ranges go down to every level, so
// all rows have equal width.
void dqdAddChildren(QStandardItem* parent, const Dom& record,
                    const std::vector<std::pair<std::string, std::string>>& titles, bool ranged,
                    const QStringList& ranges)
{
    for (const Dom& child : record["Items"].array()) {
        QList<QStandardItem*> row = dqdRow(child, titles, ranged, ranges);
        parent->appendRow(row);
        dqdAddChildren(row.front(), child, titles, ranged, ranges);
    }
}

} // namespace

// The order matters towards the end: refresh reads the fields, the unit factor and the station
// limits, so it comes last.
DrainageQuantitiesDialog::DrainageQuantitiesDialog(const ClassFeatureID& road, QWidget* parent)
    : QDialog(parent), m_road(road)
{
    setObjectName(QStringLiteral("DrainageQuantitiesDialog"));
    setWindowTitle(tr("Drainage Quantities"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_from = new QDoubleSpinBox(this);
    m_from->setObjectName(QStringLiteral("FromStation"));
    m_to = new QDoubleSpinBox(this);
    m_to->setObjectName(QStringLiteral("ToStation"));
    form->addRow(tr("From Station"), m_from);
    form->addRow(tr("To Station"), m_to);
    layout->addLayout(form);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("DrainageQuantitiesTabs"));
    layout->addWidget(m_tabs, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* exportButton = buttons->addButton(tr("Export to CSV..."), QDialogButtonBox::ActionRole);
    exportButton->setObjectName(QStringLiteral("ExportToCsv"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(exportButton, &QPushButton::clicked, this, &DrainageQuantitiesDialog::onExport);

    // The fields in the display unit of lengths; the whole road at first.
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    // m_toMetres is metres per display unit: with feet it is 0.3048, and a station of 304.8 m
    // shows as 1000. Without the service, or with an invalid unit, metres are shown.
    const Unit unit = core ? core->unit(UT_Length) : UOM_Meter;
    if (UnitConverter::IsValidUnit(UT_Length, unit))
        m_toMetres = UnitConverter::UnitToMeters(unit, 1.0);
    DrainageQuantities::getStationRange(road, m_stations);
    const std::pair<double, double>& stations = m_stations;
    for (QDoubleSpinBox* field : {m_from, m_to}) {
        // Decimals go before the range and value, because a spin box rounds both to the decimals
        // it has at that time.
        field->setDecimals(WaterModelAPI::getDistancePrecision());
        field->setRange(stations.first / m_toMetres, stations.second / m_toMetres);
        if (core)
            field->setSuffix(QStringLiteral(" ") + QString::fromStdWString(core->unitString(unit, true)));
        // Fires on Enter or loss of focus, not on each keystroke or on setValue, so the take-off
        // does not run while typing and the first one needs the explicit call below.
        connect(field, &QDoubleSpinBox::editingFinished, this, &DrainageQuantitiesDialog::refresh);
    }
    m_from->setValue(stations.first / m_toMetres);
    m_to->setValue(stations.second / m_toMetres);
    resize(720, 420);
    refresh();
}

DrainageQuantitiesDialog::~DrainageQuantitiesDialog() = default;

std::vector<double> DrainageQuantitiesDialog::depthSeparators()
{
    return WaterModelAPI::isMetric() ? std::vector<double>{1.5, 3.0, 4.5} : std::vector<double>{5.0, 10.0, 15.0};
}

// The headings and the cells of dqdRow are built from the same titles and ranges and must stay in
// step. With two titles and five range columns, a ranged table has 1 + 2 * 5 = 11 columns; a plain
// one has 3.
QStandardItemModel* DrainageQuantitiesDialog::tableModel(const Dom& table, const std::vector<double>& separators,
                                                         QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    const bool ranged = dqdRanged(table["Type"].asString());
    QStringList ranges;
    for (const std::string& title : WaterModelAPI::getDepthRangeTitle(separators))
        ranges << QString::fromStdString(title);
    // These strings serve both as headings and as keys into the values by range, so the separators
    // must be those the take-off was made with.
    ranges << QString::fromLatin1(UnknownDepthTitle);
    std::vector<std::pair<std::string, std::string>> titles;
    QStringList headers{tr("Name")};
    for (const Dom& title : table["Titles"].array()) {
        titles.emplace_back(title["Name"].asString(), title["Value"].asString());
        if (ranged)
            headers << ranges;
        else
            headers << QString::fromStdString(title["Name"].asString());
    }
    model->setHorizontalHeaderLabels(headers);
    // The table itself is the single top row, holding its own name and values, with its records
    // below it.
    QList<QStandardItem*> root = dqdRow(table, titles, ranged, ranges);
    model->appendRow(root);
    dqdAddChildren(root.front(), table, titles, ranged, ranges);
    return model;
}

void DrainageQuantitiesDialog::refresh()
{
    const std::vector<double> separators = depthSeparators();
    // The fields round the road's ends to their decimals: within the road.
    const auto station = [this](const QDoubleSpinBox* field) {
        // An end at 1234.567 m shown with two decimals reads back as 1234.57, past the road; the
        // clamp returns it to 1234.567.
        return std::clamp(field->value() * m_toMetres, m_stations.first, m_stations.second);
    };
    const double from = station(m_from), to = station(m_to);
    const Dom tables = DrainageQuantities().getQuantitiesJson(m_road, {from, to}, separators);
    // Taken before the tabs go, so the user stays on the same position after the rebuild.
    const int current = m_tabs->currentIndex();
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        // removeTab only detaches the page, so it is deleted by hand; its model goes with it as a
        // child of the view.
        m_tabs->removeTab(0);
        delete page;
    }
    for (const Dom& table : tables.array()) {
        auto* view = new QTreeView(m_tabs);
        view->setObjectName(QString::fromStdString(table["Type"].asString()));
        // setModel does not take ownership, hence the view is also passed as the model's parent.
        view->setModel(tableModel(table, separators, view));
        view->expandAll();
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_tabs->addTab(view, QString::fromStdString(table["Name"].asString()));
    }
    // The index is -1 on the first refresh, and may be past the end if fewer tables came back.
    if (current >= 0 && current < m_tabs->count())
        m_tabs->setCurrentIndex(current);
}

bool DrainageQuantitiesDialog::exportCurrentTab(const QString& path) const
{
    const auto* view = qobject_cast<const QTreeView*>(m_tabs->currentWidget());
    // With no tables there is no current page, and the export reports failure.
    if (!view || !view->model())
        return false;
    CsvExportVisitor csv(view->model(), path, QStringLiteral(";"));
    return AbstractCsvVisitor::visitItemModel(view->model(), csv);
}

void DrainageQuantitiesDialog::onExport()
{
    const QString path = CsvExportVisitor::askExportPath(this);
    // An empty path ends the export quietly, without the failure message.
    if (path.isEmpty())
        return;
    if (!exportCurrentTab(path)) {
        QMessageBox::warning(this, tr("Export Failed"), tr("Export operation failed!\n\tSee error log for details."),
                             QMessageBox::Ok);
        return;
    }
    // Reached only after a successful export, so a folder that failed is not remembered.
    CsvExportVisitor::rememberExportFolder(path);
}

} // namespace kvon
