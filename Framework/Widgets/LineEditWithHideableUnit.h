#pragma once

// A number field in a unit whose unit can be hidden; it starts with the
// application's length unit. Hiding clears the unit type and unit, so a
// caller that shows the unit again sets them afterwards (initUnit).

#include <Oriv_UiComponents/UnitLineEdit.h>

namespace kvon {

class LineEditWithHideableUnit : public UnitLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool unitVisible READ isUnitVisible WRITE setUnitVisible)

public:
    // The flag is the unit field's own and has no second mode here.
    explicit LineEditWithHideableUnit(QWidget* parent = nullptr, UnitType type = UT_None, bool flag = false,
                                      bool unitVisible = false);
    ~LineEditWithHideableUnit() override;

    bool isUnitVisible() const { return m_unitVisible; }
    void setUnitVisible(bool visible);
    void initUnit(UnitType type, Unit unit);

private:
    bool m_unitVisible = false;
};

} // namespace kvon
