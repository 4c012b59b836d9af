/*
 * Builds the station edit and sets the stationing unit that the UI platform reports at the time of
 * the call.
 */
#include "DisplayStationEdit.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

namespace kvon {

StationMiniToolBarEdit* NewDisplayStationEdit(bool first, QWidget* parent)
{
    auto* edit = new StationMiniToolBarEdit(QStringLiteral("Station"), UT_Stationing, first, parent);
    edit->setUnit(uiplatform::service::UIPlatform::GetUnit(UT_Stationing));
    return edit;
}

} // namespace kvon
