/*
 * Builds a value edit and gives it the unit that the UI platform holds for that type when the call
 * is made.
 */
#include "DisplayLengthEdit.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>

namespace kvon {

MiniToolBarEdit* NewDisplayLengthEdit(const QString& name, UnitType unitType, bool first, bool lockable,
                                      QWidget* parent)
{
    auto* edit = new MiniToolBarEdit(name, unitType, first, lockable, parent);
    edit->setUnit(uiplatform::service::UIPlatform::GetUnit(unitType));
    return edit;
}

} // namespace kvon
