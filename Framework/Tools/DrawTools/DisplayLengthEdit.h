#pragma once

// The length, width and elevation edits of the mini tool bars, in the unit
// the user chose for that kind: as for stations, the edit lives below the
// display units and cannot read them itself.

#include <Oriv_Platform/Units/UnitTypes.h>

class QString;
class QWidget;

namespace kvon {

class MiniToolBarEdit;

// `unitType` UT_Length or UT_Width; the flags as for MiniToolBarEdit. The
// owner gives and takes values in metres (setMetres, metres,
// setRangeInMetres).
MiniToolBarEdit* NewDisplayLengthEdit(const QString& name, UnitType unitType, bool first, bool lockable = false,
                                      QWidget* parent = nullptr);

} // namespace kvon
