#pragma once

// "Volumes": the view of `BridgeVolumesController` for a selected bridge
// part, a table of the bridge's total, substructure, superstructure and the
// selection against precast, cast-in-place, structural and reinforcement
// volumes, in the display's volume unit. A window of its own, closed by
// the user; it does not follow later edits.

#include <BridgeStructure/editors/BridgeVolumesController.h>

#include <QDialog>

class QTableWidget;

namespace kvon {

class BridgeVolumesDialog : public QDialog, public IBridgeVolumesView {
    Q_OBJECT
public:
    explicit BridgeVolumesDialog(QWidget* parent = nullptr);

    // Opens the window for the part; false, nothing shown, when no bridge
    // is found for it.
    static bool open(int64_t context, const ClassFeatureID& part, QWidget* parent);

    void setBridge(const ClassFeatureID& bridge) override;
    void setTotalVolumes(const BridgeVolumeList& volumes) override;
    void setSubstructureVolumes(const BridgeVolumeList& volumes) override;
    void setSuperstructureVolumes(const BridgeVolumeList& volumes) override;
    void setSelectionVolumes(const BridgeVolumeList& volumes) override;

    QTableWidget* table() const { return m_table; }

private:
    void setRow(int row, const BridgeVolumeList& volumes);

    QTableWidget* m_table;
};

} // namespace kvon
