#pragma once

// Validators of the road stack's editable curve rows and the formatter of
// its design-speed range. A valid value has been given to the road's view
// model by the time the row learns the verdict; values typed in the display
// length unit are checked in metres against the geometry first.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class IViewModelHelper;

namespace Platform::Properties {
class SimpleValidator;
}

namespace RoadStackValidators {

std::shared_ptr<Platform::Properties::SimpleValidator> createCurveRadiusValidator(IViewModelHelper& helper);
std::shared_ptr<Platform::Properties::SimpleValidator> createSpiralInLengthValidator(IViewModelHelper& helper);
std::shared_ptr<Platform::Properties::SimpleValidator> createSpiralOutLengthValidator(IViewModelHelper& helper);
std::shared_ptr<Platform::Properties::SimpleValidator> createSpiralInAValueValidator(IViewModelHelper& helper);
std::shared_ptr<Platform::Properties::SimpleValidator> createSpiralOutAValueValidator(IViewModelHelper& helper);

// The road's design speed against the speeds of its design standards: the
// range and the message of the road tool's design speed.
std::shared_ptr<Platform::Properties::SimpleValidator> createDesignSpeedValidator(IViewModelHelper& helper);

// Which way a value travels: typed into the row (display unit), the view
// model's own on its way to the row (metres), or not known (a value equal to
// the road's metres is taken for its own).
enum class ValueSource { Unknown, Typed, Model };
bool commitElementValue(IViewModelHelper& helper, const Dom& value, const std::string& key,
                        ValueSource source = ValueSource::Unknown);
bool isBelowDesignStandard(IViewModelHelper& helper, const Dom& value, const std::string& key,
                           ValueSource source = ValueSource::Unknown);
// State 1: below the design standard; 2: outside what the geometry allows.
std::string elementValidationMessage(IViewModelHelper& helper, const std::string& key, int state);
Dom formatDesignSpeedRange(const Dom& value);

// An error validator of a row typed in the display unit of `unitType`
// against the range (a view model's range Dom, in model units) that `range`
// gives when asked: "Enter a value between %1 and %2" when outside. A null
// range lets every value through.
std::shared_ptr<Platform::Properties::SimpleValidator> createRangeValidator(std::function<Dom()> range,
                                                                            UnitType unitType);

} // namespace RoadStackValidators
} // namespace kvon
