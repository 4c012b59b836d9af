#pragma once

// The station edit of every mini tool bar, in the station unit the user
// chose: the edit itself lives below the display units and cannot read
// them, so each bar makes its edit here.

class QWidget;

namespace kvon {

class StationMiniToolBarEdit;

// Named "Station"; `first` as for MiniToolBarEdit.
StationMiniToolBarEdit* NewDisplayStationEdit(bool first, QWidget* parent = nullptr);

} // namespace kvon
