#pragma once

// The lane group's turn-arrow row: the turn-arrow list in a scroll area,
// bound to the view model's value [solid line first, allowed directions,
// one direction set per lane...], and the validator that refuses arrows of
// neighbouring lanes that would cross.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>

class QWidget;

namespace kvon {

class RowConfig;

namespace Platform::Properties {
class IValidator;
}
namespace uiplatform::qt {
class QtHostWidget;
}
namespace uiplatform::panel {
class Row;
}

namespace Stack::Intersection {

class TurnArrowList;

// The custom-row factory of the intersection panels.
std::shared_ptr<RowConfig> createCustomRowConfig(const std::string& panelKey, const std::string& propertyName);
std::shared_ptr<uiplatform::panel::Row> createTurnArrowsRow(const std::string& propertyName, const RowConfig& config);
// The host widget of a row (for the row itself and its tests).
std::shared_ptr<uiplatform::qt::QtHostWidget> createTurnArrowsWidget(const std::string& propertyName);
void showTurnArrowsValue(uiplatform::qt::QtHostWidget* host, const std::string& propertyName, const Dom& value);
void onTurnArrowChanged(const std::shared_ptr<uiplatform::qt::QtHostWidget>& host, int lane, int direction);
std::shared_ptr<Platform::Properties::IValidator> createTurnArrowValidator(UnitType unitType, const Dom& config);
bool isTurnArrowsValueValid(const Dom& value);

} // namespace Stack::Intersection
} // namespace kvon
