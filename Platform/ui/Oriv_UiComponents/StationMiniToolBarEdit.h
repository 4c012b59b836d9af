#pragma once

// The station edit of a mini tool bar: shows a station in the plus form
// (1+234.500, metres) and reads back either that form or a plain number.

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
};

} // namespace kvon
