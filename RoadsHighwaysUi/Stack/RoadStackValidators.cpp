/*
 * Checks what is typed into a road's curve rows and writes accepted values straight to the road's
 * view model; it also builds range validators with their messages. A curve row's binding runs
 * RsvElementValidator, whose main check is commitElementValue and whose warning check is
 * isBelowDesignStandard, while elementValidationMessage supplies the text. One shared ValueSource
 * tells both checks whether a value was typed, in the display unit, or comes from the model, in
 * metres. Range validators keep no range of their own: they ask for it again at each check and
 * each message.
 */
#include "RoadStackValidators.h"

#include "RoadViewModelHelper.h"

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadAttributesViewModel.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadCreationViewModel.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/Qt/Validators.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace kvon::RoadStackValidators {

using Platform::Properties::SimpleValidator;
using RoadViewModels::RoadAttributesViewModel;

namespace {

using VM = RoadAttributesViewModel;

double rsvNumber(const Dom& value)
{
    double v = std::numeric_limits<double>::quiet_NaN();
    if (value.isString())
        v = StringUtils::String2Double(value.asString(), v);
    else if (value.isNumber())
        v = value.asDouble();
    return std::isfinite(v) ? v : 0.0;
}

bool rsvIsElementKey(const std::string& key)
{
    return key == VM::ElementRadius || key == VM::SpiralInLength || key == VM::SpiralOutLength
           || key == VM::SpiralInAValue || key == VM::SpiralOutAValue;
}

// The A value keys are left out on purpose of the check below: for them isBelowDesignStandard
// returns false without asking the view model.
bool rsvHasStandard(const std::string& key)
{
    return key == VM::ElementRadius || key == VM::SpiralInLength || key == VM::SpiralOutLength;
}

// Gives null both for a helper of another type and for one with no road bound, so callers have to
// test the result before use.
RoadAttributesViewModel* rsvViewModel(IViewModelHelper& helper)
{
    auto* road = dynamic_cast<RoadViewModelHelper*>(&helper);
    return road ? road->viewModel() : nullptr;
}

Unit rsvLengthUnit()
{
    return uiplatform::service::UIPlatform::GetUnit(UT_Length);
}

// Whether the value equals the road's current one of that key, as the row
// shows it (`shown`: in the display length unit) or in metres.
bool rsvIsCurrent(const RoadAttributesViewModel& vm, const std::string& key, double v, bool shown)
{
    const Dom current = vm.getPropertyValue(key);
    if (!current.isNumber())
        return false;
    const double c = shown ? UnitConverter::MetersToUnit(rsvLengthUnit(), current.asDouble()) : current.asDouble();
    // The tolerance grows with the value, so that a figure that went through a unit conversion and
    // back still counts as equal: 5e-7 at 500, and 1e-9 for anything up to 1.
    return std::abs(c - v) <= 1e-9 * std::max(1.0, std::abs(v));
}

// The row's value in metres. A typed value is in the display unit; the view
// model's own value passes on its way to the row in metres. Where the way is
// not known, a value equal to the road's metres is taken for its own.
double rsvMetres(const RoadAttributesViewModel& vm, const std::string& key, double v, ValueSource source)
{
    // With feet as the display unit and a current radius of 30 m, an Unknown 30 is taken as metres
    // and stays 30, while an Unknown 100 is converted to 30.48.
    if (source == ValueSource::Model || (source == ValueSource::Unknown && rsvIsCurrent(vm, key, v, false)))
        return v;
    return UnitConverter::UnitToMeters(rsvLengthUnit(), v);
}

// The validator of a row both ways: the row's binding to the view model runs
// it (`changing`) with what the user typed; the way back calls `check` with
// the model's value.
class RsvElementValidator : public SimpleValidator {
public:
    // The source must be the same object that the check functions captured in rsvCreate; with a
    // copy of the enum they would not see the change made in changing().
    RsvElementValidator(std::shared_ptr<ValueSource> source, Check check, Check warningCheck, MessageFunction message)
        : SimpleValidator(std::move(check), std::move(warningCheck), std::move(message), true), m_source(std::move(source))
    {
        *m_source = ValueSource::Model;
    }

protected:
    void changing(const Platform::Properties::Property& from, const Platform::Properties::Property& to,
                  const Dom& value, bool* veto, const Dom*& newValue,
                  std::unique_ptr<IContext>& context) override
    {
        *m_source = ValueSource::Typed;
        SimpleValidator::changing(from, to, value, veto, newValue, context);
        *m_source = ValueSource::Model;
    }

private:
    std::shared_ptr<ValueSource> m_source;
};

// The first argument is the translation context under which these sentences are looked up. With
// another context the lookup finds no translation and the English text is shown.
std::string rsvTr(const char* text)
{
    return QCoreApplication::translate("RoadSelectionSetHelper", text).toUtf8().toStdString();
}

// Takes metres and converts them to the display length unit. The messages ask for the suffix on
// the upper bound of a range and not on the lower one, so the unit is not repeated within it.
QString rsvDistance(double metres, bool suffix)
{
    return PropertyFormatStringUtils::getFormattedDistance(UnitConverter::MetersToUnit(rsvLengthUnit(), metres),
                                                           suffix, false);
}

std::shared_ptr<SimpleValidator> rsvCreate(IViewModelHelper& helper, const char* key, bool withStandard)
{
    // The functions below keep this bare pointer, so the helper must outlive the validator. The
    // key is copied into a string for the same reason: the functions run long after this call has
    // returned.
    IViewModelHelper* h = &helper;
    const std::string k = key;
    const auto source = std::make_shared<ValueSource>(ValueSource::Model);
    SimpleValidator::MessageFunction message = [h, k](Platform::Properties::IValidator::State state) {
        return elementValidationMessage(*h, k, int(state));
    };
    const SimpleValidator::Check check = [h, k, source](const Dom& v) { return commitElementValue(*h, v, k, *source); };
    // Stays an empty function for the A value rows, which have no design standard to warn about.
    SimpleValidator::Check standard;
    if (withStandard)
        standard = [h, k, source](const Dom& v) { return isBelowDesignStandard(*h, v, k, *source); };
    return std::make_shared<RsvElementValidator>(source, check, standard, message);
}

} // namespace

std::shared_ptr<SimpleValidator> createCurveRadiusValidator(IViewModelHelper& helper)
{
    return rsvCreate(helper, VM::ElementRadius, true);
}
std::shared_ptr<SimpleValidator> createSpiralInLengthValidator(IViewModelHelper& helper)
{
    return rsvCreate(helper, VM::SpiralInLength, true);
}
std::shared_ptr<SimpleValidator> createSpiralOutLengthValidator(IViewModelHelper& helper)
{
    return rsvCreate(helper, VM::SpiralOutLength, true);
}
std::shared_ptr<SimpleValidator> createSpiralInAValueValidator(IViewModelHelper& helper)
{
    return rsvCreate(helper, VM::SpiralInAValue, false);
}
std::shared_ptr<SimpleValidator> createSpiralOutAValueValidator(IViewModelHelper& helper)
{
    return rsvCreate(helper, VM::SpiralOutAValue, false);
}

// A check with a side effect: the value is written to the view model as part of the verdict. True
// means stored, unchanged or not for this check to judge; false marks the input as invalid, also
// when the view model itself refuses the value in the last step.
bool commitElementValue(IViewModelHelper& helper, const Dom& value, const std::string& key, ValueSource source)
{
    RoadAttributesViewModel* vm = rsvViewModel(helper);
    // A value the view model sets itself is on its way to the row.
    if (!vm || vm->isRefreshing() || source == ValueSource::Model || !vm->isElementPropertyEditable(key)
        || !rsvIsElementKey(key))
        return true;
    const double v = rsvNumber(value);
    // Unreadable input arrives here as 0 and is refused together with zero and negative values.
    if (!(v > 0.0))
        return false;
    // The value the row shows typed again changes nothing; where the way is
    // not known, the road's own metres on their way to the row neither.
    if (rsvIsCurrent(*vm, key, v, source == ValueSource::Typed))
        return true;
    const double metres = UnitConverter::UnitToMeters(rsvLengthUnit(), v);
    // Checked in metres before anything is applied.
    double minimum = 0.0, maximum = 0.0;
    // Both bounds are allowed values. When the view model has no range for the key, the value goes
    // on unchecked and the view model decides.
    if (vm->getElementPropertyValueRange(key, minimum, maximum) && (metres < minimum || metres > maximum))
        return false;
    return vm->setElementPropertyValue(key, metres, true);
}

// Gives a warning and writes nothing. The comparison is strict, so a value equal to the standard
// raises none, and neither does a key for which the view model knows no standard.
bool isBelowDesignStandard(IViewModelHelper& helper, const Dom& value, const std::string& key, ValueSource source)
{
    RoadAttributesViewModel* vm = rsvViewModel(helper);
    double standard = 0.0;
    if (!vm || !rsvHasStandard(key) || !vm->getElementDesignStandard(key, standard))
        return false;
    // What passes while the view model refreshes is its own value (also one
    // that a typed value made it send back to the row).
    return rsvMetres(*vm, key, rsvNumber(value), vm->isRefreshing() ? ValueSource::Model : source) < standard;
}

// Falls back to the "Could not solve" text whenever the road, its ranges or its standard are not
// available, and for states other than 1 and 2, so the row has something to show in each case.
std::string elementValidationMessage(IViewModelHelper& helper, const std::string& key, int state)
{
    const std::string unsolved = rsvTr("Could not solve");
    RoadAttributesViewModel* vm = rsvViewModel(helper);
    if (!vm)
        return unsolved;
    const bool radius = key == VM::ElementRadius;
    const bool spiral = key == VM::SpiralInLength || key == VM::SpiralOutLength;
    double minimum = 0.0, maximum = 0.0;
    if (state == 1) {
        double standard = 0.0;
        if (!vm->getElementDesignStandard(key, standard) || !vm->getElementDesignRange(key, minimum, maximum)
            || !(radius || spiral))
            return unsolved;
        // A display precision of 0 is raised to one decimal, so that a standard of 12.34 is
        // rounded up to 12.4 and not to 13.
        int p = UnitsManager::getPrecision(UT_Length);
        if (p == 0)
            p = 1;
        const double scale = std::pow(10.0, p);
        // Rounded up, so that typing the named bound satisfies the standard: with two decimals
        // 12.341 becomes 12.35, since 12.34 would still be below it.
        const double shown = std::ceil(UnitConverter::MetersToUnit(rsvLengthUnit(), standard) * scale) / scale;
        const double shownMaximum = UnitConverter::MetersToUnit(rsvLengthUnit(), maximum);
        // The geometry may not reach the standard at all. With a standard of 100 and a maximum of
        // 80, "from 100 to 80" would make no sense, so the possible range and the standard are
        // named separately.
        const bool above = shown > shownMaximum;
        const QString standardText = PropertyFormatStringUtils::getFormattedDistance(shown, above, false);
        if (above)
            return QString::fromStdString(
                       rsvTr("Geometrically possible range is %1 - %2\nThis range is less than design standard of %3"))
                .arg(rsvDistance(minimum, false), rsvDistance(maximum, true), standardText)
                .toUtf8()
                .toStdString();
        // Radius and length have whole sentences of their own, because each is looked up for
        // translation as one text.
        const char* text = radius ? "Radius violates roadway design standard.\nSupported values are from %1 to %2"
                                  : "Length violates roadway design standard.\nSupported values are from %1 to %2";
        return QString::fromStdString(rsvTr(text))
            .arg(standardText, rsvDistance(maximum, true))
            .toUtf8()
            .toStdString();
    }
    if (state == 2) {
        if (!vm->getElementPropertyValueRange(key, minimum, maximum))
            return unsolved;
        if (radius || spiral)
            return QString::fromStdString(rsvTr(radius ? "Radius violates supported geometry.\nSupported values are from %1 to %2"
                                                       : "Length violates supported geometry.\nSupported values are from %1 to %2"))
                .arg(rsvDistance(minimum, false), rsvDistance(maximum, true))
                .toUtf8()
                .toStdString();
        // The lower bound in this sentence is fixed at 0 and the maximum is printed with six
        // significant digits and no unit, so 123.4567 reads 123.457.
        if (key == VM::SpiralInAValue || key == VM::SpiralOutAValue)
            return QString::fromStdString(rsvTr("Supported \"A value\" is between 0 and %1"))
                .arg(QString::number(UnitConverter::MetersToUnit(rsvLengthUnit(), maximum), 'g', 6))
                .toUtf8()
                .toStdString();
    }
    return unsolved;
}

// An array of exactly two becomes "low - high"; everything else is formatted as a single speed,
// and a value that is not a number counts as 0.
Dom formatDesignSpeedRange(const Dom& value)
{
    const auto speed = [](const Dom& v) {
        return PropertyFormatStringUtils::getConvertedAndFormattedSpeed(v.isNumber() ? v.asDouble() : 0.0, true, true);
    };
    if (value.isArray() && value.size() == 2)
        return Dom(QStringLiteral("%1 - %2").arg(speed(value[0]), speed(value[1])).toUtf8().toStdString());
    return Dom(speed(value).toUtf8().toStdString());
}

namespace {

// Unlike rsvNumber this keeps NaN for unreadable input, because 0 may lie inside the range and
// would then be accepted. A missing or unreadable range accepts every value, before the value is
// even looked at.
bool rsvInRange(const Dom& rangeDom, UnitType unitType, const Dom& value)
{
    RoadViewModels::DoubleValueRange r;
    if (rangeDom.isNull() || !RoadViewModels::from_dom(rangeDom, r))
        return true;
    double typed = std::numeric_limits<double>::quiet_NaN();
    if (value.isString())
        typed = StringUtils::String2Double(value.asString(), typed);
    else if (value.isNumber())
        typed = value.asDouble();
    // The row checks before its unit converter: the value is in the display unit.
    const double v = UnitConverter::UnitToMeters(uiplatform::service::UIPlatform::GetUnit(unitType), typed);
    if (std::isnan(v))
        return false;
    // Each end has its own rule: with a minimum of 0 a typed 0 passes when the minimum is
    // inclusive and fails when it is not.
    const bool aboveMin = r.minimumInclusive ? v >= r.minimum : v > r.minimum;
    const bool belowMax = r.maximumInclusive ? v <= r.maximum : v < r.maximum;
    return aboveMin && belowMax;
}

// Returns an empty text without a range, which matches rsvInRange letting everything through in
// that case.
std::string rsvRangeText(const Dom& rangeDom, UnitType unitType)
{
    RoadViewModels::DoubleValueRange r;
    if (rangeDom.isNull() || !RoadViewModels::from_dom(rangeDom, r))
        return std::string();
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(unitType);
    const auto shown = [unitType](double v) {
        return PropertyFormatStringUtils::getFormattedValue(v, unitType, true, true, 3);
    };
    // Rounded inwards, so that the bounds the message names are allowed.
    const double minimum = std::ceil(UnitConverter::MetersToUnit(unit, r.minimum) * 1000.0) * 0.001;
    // An infinite maximum means the range is open upwards, so the sentence names the minimum
    // alone, worded by whether that minimum itself is allowed.
    if (std::isfinite(r.maximum)) {
        const double maximum = std::floor(UnitConverter::MetersToUnit(unit, r.maximum) * 1000.0) * 0.001;
        return uiplatform::qt::Validators::RangeMessage(shown(minimum), shown(maximum)).toUtf8().toStdString();
    }
    return QCoreApplication::translate("kvon::RoadStackValidators", r.minimumInclusive
                                                                        ? "Enter a value not less than %1"
                                                                        : "Enter a value greater than %1")
        .arg(shown(minimum))
        .toUtf8()
        .toStdString();
}

} // namespace

std::shared_ptr<SimpleValidator> createDesignSpeedValidator(IViewModelHelper& helper)
{
    // The limits are fetched from whatever road is bound at the time of the check, so the
    // validator stays usable after the helper binds another road. The helper must outlive it.
    IViewModelHelper* h = &helper;
    return createRangeValidator(
        [h] {
            const RoadAttributesViewModel* vm = rsvViewModel(*h);
            return vm ? vm->designSpeedLimits() : Dom();
        },
        UT_Speed);
}

// Both functions hold their own copy of `range`, so anything it refers to must live as long as the
// validator. An empty `range` is replaced by a default Dom.
std::shared_ptr<SimpleValidator> createRangeValidator(std::function<Dom()> range, UnitType unitType)
{
    return SimpleValidator::Create(
        [range, unitType](const Dom& v) { return rsvInRange(range ? range() : Dom(), unitType, v); },
        SimpleValidator::MessageFunction([range, unitType](Platform::Properties::IValidator::State) {
            return rsvRangeText(range ? range() : Dom(), unitType);
        }),
        true);
}

} // namespace kvon::RoadStackValidators
