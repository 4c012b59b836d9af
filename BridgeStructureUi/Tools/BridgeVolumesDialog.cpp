/*
 * Shows a bridge's volumes in a window that deletes itself when closed. The static open creates
 * the dialog and hands it as the view to a temporary controller, whose calls to the row setters
 * fill the table through setRow. The controller is gone before the window appears, so the figures
 * are those of the moment it was opened.
 */
#include "BridgeVolumesDialog.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvon {

namespace {

// The values serve as row indexes and must keep the order of the vertical labels. RowCount stands
// last and so equals the number of rows, 4.
enum Row { TotalRow, SubstructureRow, SuperstructureRow, SelectionRow, RowCount };
// Columns by the volumes' kinds: 0 precast, 1 cast in place, 2 structural,
// 3 reinforcing.
constexpr int kKinds = 4;

// The unit is looked up on each call, and the value is converted to it and given two decimals.
QString volumeText(double cubicMetres)
{
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(UT_Volume);
    return QStringLiteral("%1 %2").arg(
        QString::number(UnitConverter::MetersToUnit(unit, cubicMetres), 'f', 2),
        QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true)));
}

} // namespace

BridgeVolumesDialog::BridgeVolumesDialog(QWidget* parent)
    : QDialog(parent),
      m_table(new QTableWidget(RowCount, kKinds, this))
{
    setObjectName(QStringLiteral("BridgeVolumesDialog"));
    setWindowTitle(tr("Volumes"));
    m_table->setHorizontalHeaderLabels({tr("Precast"), tr("Cast in place"), tr("Structural"), tr("Reinforcement")});
    m_table->setVerticalHeaderLabels({tr("Total"), tr("Substructure"), tr("Superstructure"), tr("Selection")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Empty lists give each cell an item, so a row the controller does not fill still shows text.
    for (int row = 0; row < RowCount; ++row)
        setRow(row, {});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(560, 220);
}

bool BridgeVolumesDialog::open(int64_t context, const ClassFeatureID& part, QWidget* parent)
{
    auto* dialog = new BridgeVolumesDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Filling comes before showing, so a part without a bridge never flashes up an empty window;
    // the dialog can be deleted directly as it was not shown.
    if (!BridgeVolumesController(context).initialize(dialog, part)) {
        delete dialog;
        return false;
    }
    dialog->show();
    dialog->raise();
    return true;
}

// The table names no bridge, so the id is not kept.
void BridgeVolumesDialog::setBridge(const ClassFeatureID& /*bridge*/) {}

void BridgeVolumesDialog::setTotalVolumes(const BridgeVolumeList& volumes)
{
    setRow(TotalRow, volumes);
}

void BridgeVolumesDialog::setSubstructureVolumes(const BridgeVolumeList& volumes)
{
    setRow(SubstructureRow, volumes);
}

void BridgeVolumesDialog::setSuperstructureVolumes(const BridgeVolumeList& volumes)
{
    setRow(SuperstructureRow, volumes);
}

void BridgeVolumesDialog::setSelectionVolumes(const BridgeVolumeList& volumes)
{
    setRow(SelectionRow, volumes);
}

void BridgeVolumesDialog::setRow(int row, const BridgeVolumeList& volumes)
{
    for (int kind = 0; kind < kKinds; ++kind) {
        // The loop index is both the volume kind and the column, so the header labels must follow
        // the order of the kinds.
        auto* item = new QTableWidgetItem(volumeText(BridgeVolumesController::volumeOf(volumes, kind)));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership and deletes the item it replaces, so rows can be written
        // repeatedly.
        m_table->setItem(row, kind, item);
    }
}

} // namespace kvon
