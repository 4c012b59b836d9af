#include "LineEditWithHideableUnit.h"

#include <Framework/KvonApplication.h>

namespace kvon {

LineEditWithHideableUnit::LineEditWithHideableUnit(QWidget* parent, UnitType type, bool, bool unitVisible)
    : UnitLineEdit(parent, type)
    , m_unitVisible(unitVisible)
{
    if (KvonApplication* app = KvonApplication::Instance()) {
        setUnitType(UT_Length);
        setUnit(app->GetUnit(UT_Length));
    }
}

LineEditWithHideableUnit::~LineEditWithHideableUnit() = default;

void LineEditWithHideableUnit::setUnitVisible(bool visible)
{
    m_unitVisible = visible;
    setUnitType(visible ? unitType() : UT_None);
    setUnit(visible ? unit() : UOM_None);
}

void LineEditWithHideableUnit::initUnit(UnitType type, Unit unit)
{
    setUnitType(type);
    setUnit(unit);
}

} // namespace kvon
