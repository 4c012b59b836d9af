#pragma once

// The station edit of a mini tool bar: shows a station in the plus form and
// reads back either that form or a plain number. Stations are given and
// taken in metres; with a unit set (setUnit: the display station unit) the
// edit shows and reads them in that unit (1+234.500 m, 40+48.000 ft).

#include "MiniToolBarEdit.h"

namespace kvon {

class StationMiniToolBarEdit : public MiniToolBarEdit {
    Q_OBJECT

public:
    StationMiniToolBarEdit(const QString& name, UnitType unitType, bool first, QWidget* parent = nullptr);
    ~StationMiniToolBarEdit() override;

    // The typed station in metres; NaN when the text is no station.
    double getValue() const;
    void setValue(double station);

private:
    bool inDisplayUnit() const;
};

} // namespace kvon
