/*
 * Makes the configurations from which panel rows are built. Each factory returns a set of named
 * properties plus a builder, and the control comes into being only when row() is first called. The
 * builder binds the control to those properties, so other code works with the properties and not
 * with the control. An array as the value stands for a mixed selection: text fields show it
 * through a separate display value, and several other controls through a second page in a stack.
 * Rows and configurations can go in either order, so the callbacks hold weak references where they
 * reach back.
 */
#include "RowConfig.h"

#include <UIPlatform/API/LabeledDateEdit.h>
#include <UIPlatform/API/LabeledDoubleSpinBox.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/LabeledEditableTextLink.h>
#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LinkImage.h>
#include <UIPlatform/API/SearchComboBox.h>
#include <UIPlatform/API/LabeledSlider.h>
#include <UIPlatform/API/LabeledSpinBox.h>
#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Qt/Validators.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/StylePreviewControl.h>
#include <UIPlatform/API/TextEdit.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>
#include <UIPlatform/API/SharedPanels/VariousValuesHandler.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/NumberFormatter.h>
#include <Oriv_Platform/Properties/NumberParser.h>
#include <Oriv_Platform/Properties/RangeChanger.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QColor>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <cctype>

namespace kvon {

using Platform::Properties::NumberFormatter;
using Platform::Properties::NumberParser;
using Platform::Properties::Property;
using uiplatform::widget::Widget;

namespace {

const std::wstring kRcStackConfig = L"stack/StackConfig.qss";

const char* const kRcProperties[] = {"title",  "value",  "editable", "configurable", "hideable",
                                     "dynamic", "hidden", "tooltip",  "selected"};

std::string rcUnitSuffix(UnitType unitType)
{
    // Types up to UT_Dimensionless have no unit to show. For the others the unit is looked up when
    // the factory is called, so a text field keeps that suffix even if its row is built later.
    if (unitType <= UT_Dimensionless)
        return std::string();
    return PropertyFormatStringUtils::getSuffix(uiplatform::service::UIPlatform::GetUnit(unitType)).toStdString();
}

// "Various values" stands alone: the unit follows single values only.
void rcPostfixForSingleValues(const RowConfig& config,
                              const std::shared_ptr<uiplatform::controls::LabeledEditableText>& control,
                              const std::string& suffix)
{
    if (suffix.empty())
        return;
    const auto value = config.value();
    // The current value is handled here and later changes in the hook below. With the suffix "m",
    // the value 3 is followed by "m", while the array 3, 5 gets an empty postfix.
    control->setPostfix(value->getValue().isArray() ? std::string() : suffix);
    const std::weak_ptr<uiplatform::controls::LabeledEditableText> weakControl = control;
    // The address serves only as the name of the hook, so that the same key can remove it; it is
    // not dereferenced.
    const void* key = control.get();
    value->bindChanged(key, [weakControl, suffix](const Property*, const Dom& v) {
        if (const auto live = weakControl.lock())
            live->setPostfix(v.isArray() ? std::string() : suffix);
    });
    if (QWidget* widget = control->getQWidget()) {
        const std::weak_ptr<Property> weakValue = value;
        // The value property may live on after the field, so the hook is taken off when the widget
        // is destroyed. The property is held weakly because it may just as well go first.
        QObject::connect(widget, &QObject::destroyed, [weakValue, key]() {
            if (const auto live = weakValue.lock())
                live->unbind(key);
        });
    }
}

// "#RRGGBB", "#RRGGBBAA" or the same after "x"; anything else is no colour.
bool rcParseColour(const std::string& text, QColor& colour)
{
    if ((text.size() != 7 && text.size() != 9) || (text[0] != '#' && text[0] != 'x'))
        return false;
    // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" gives 255, 128, 0, 255, and
    // "#FF800080" gives the same colour with alpha 128.
    int parts[4] = {0, 0, 0, 255};
    // Starts behind the prefix and takes two digits at a time. The length test above limits this
    // to three or four rounds, which keeps `part` inside the array.
    for (size_t i = 1, part = 0; i < text.size(); i += 2, ++part) {
        bool ok = false;
        parts[part] = QString::fromStdString(text.substr(i, 2)).toInt(&ok, 16);
        // toInt() alone would also take a sign or a blank, as in "+5", so both characters must be
        // hexadecimal digits. On failure `colour` is left as the caller passed it.
        if (!ok || !std::isxdigit(static_cast<unsigned char>(text[i]))
            || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return false;
    }
    colour = QColor(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// A click handler for a row, which may outlive its configuration: the click
// then does nothing.
auto rcWhileAlive(const RowConfig& c, std::function<void(const RowConfig&)> action)
{
    // The configuration must already be owned by a shared_ptr, as those from Own() are, or
    // shared_from_this() throws. A strong reference here would close a circle: the configuration
    // owns the row, the row its control, and the control this handler.
    std::weak_ptr<const RowConfig> weak = c.shared_from_this();
    return [weak, action]() {
        // The lock also keeps the configuration alive until the action has returned, even if the
        // action drops the last other reference to it.
        if (const auto live = weak.lock())
            action(*live);
    };
}

// The range properties the spin boxes share, made and bound alike.
// A mixed value leaves the control showing what it showed.
template <typename Control, typename Getter>
std::shared_ptr<VariousValuesHandler> rcKeepShown(const std::shared_ptr<Control>& control, Getter property)
{
    std::weak_ptr<Control> weak = control;
    // The handler gets a function and not a fixed value, so it reads what the control shows at the
    // moment a mixed value arrives. The control is held weakly because the handler is kept in a
    // binding that feeds this very control.
    return std::make_shared<VariousValuesHandler>([weak, property]() {
        const auto live = weak.lock();
        return live ? ((*live).*property)()->getValue() : Dom();
    });
}

// Call this once for a configuration and before its first row(): createProperty() returns null for
// a name that exists, and the spin box builders read these three properties without a test.
void rcAddSpinRange(RowConfig& config, const Dom& minimum, const Dom& maximum, const Dom& step)
{
    config.createProperty("minimum")->setValue(minimum);
    config.createProperty("maximum")->setValue(maximum);
    config.createProperty("step")->setValue(step);
}

template <typename Control>
void rcBindSpinRange(const RowConfig& c, Control& control)
{
    c.getProperty("minimum")->bindOneWay(control.getProperty("minimum"), true);
    c.getProperty("maximum")->bindOneWay(control.getProperty("maximum"), true);
    // The names differ on purpose of the two sides: what the configuration calls "step" is
    // "singleStep" on the control.
    c.getProperty("step")->bindOneWay(control.getProperty("singleStep"), true);
}

// The link image of both PartLinkImage forms, without its tooltip and
// editable bindings; `show` runs the value step.
std::shared_ptr<uiplatform::controls::LinkImage> rcCreateLinkImage(const RowConfig& c, const std::string& name, const std::string& linkInfo,
                                    const RowConfig::LinkImageAction& firstAction,
                                    const RowConfig::LinkImageAction& secondAction, bool imageEnabled,
                                    std::function<void(const RowConfig&, uiplatform::controls::LinkImage&,
                                                       const std::string&)>
                                        show);

} // namespace

RowConfig::RowConfig(Builder builder)
    : m_builder(std::move(builder))
{
    // Matched with kRcProperties by position, and the loop counts the names, so a name added there
    // needs its value at the same place here. A new row thus starts hideable, but neither
    // editable, configurable, dynamic, hidden nor selected, and with an empty value.
    static const Dom initial[] = {Dom(""), Dom(), Dom(false), Dom(false), Dom(true),
                                  Dom(false), Dom(false), Dom(""), Dom(false)};
    for (size_t i = 0; i < sizeof(kRcProperties) / sizeof(kRcProperties[0]); ++i)
        addProperty(kRcProperties[i], initial[i], Property::ReadWrite);
}

// Copies the builder and the current property values but not the built row, so the clone makes its
// own control on its first row(). The shared_from_this base starts afresh, because the clone gets
// an owner of its own.
RowConfig::RowConfig(const RowConfig& other)
    : std::enable_shared_from_this<RowConfig>()
    , PropertyList()
    , m_builder(other.m_builder)
{
    // Goes through all properties and not just the standard ones: builders also rely on extras
    // such as "minimum", "items" or "dateformat".
    for (const auto& entry : other.getProperties())
        addProperty(entry.first, entry.second ? entry.second->getValue() : Dom(), Property::ReadWrite);
}

RowConfig::~RowConfig()
{
    // The row first: its bindings point at this configuration's properties.
    m_row.reset();
    m_builder = nullptr;
}

std::shared_ptr<RowConfig> RowConfig::Own(RowConfig* config)
{
    // The factories here all end up in this function, so a configuration has its shared owner
    // before its builder can run; rcWhileAlive() and the link images depend on that.
    return std::shared_ptr<RowConfig>(config, [](RowConfig* c) { delete c; });
}

std::shared_ptr<RowConfig> RowConfig::Generic(Builder builder, const std::string& title)
{
    auto config = Own(new RowConfig(std::move(builder)));
    // The property is for readers of the configuration. The factories below pass their captured
    // title to the control and bind nothing to this property, so a later change here does not
    // alter the caption.
    config->title()->setValue(Dom(title));
    return config;
}

std::shared_ptr<RowConfig> RowConfig::Clone(const RowConfig& other)
{
    return Own(new RowConfig(other));
}

const RowConfig::RowPtr& RowConfig::row() const
{
    // Built on first request and then kept, which is why a const method assigns m_row. A builder
    // must not call row() or name() on the same configuration: m_row is still empty at that point
    // and the build would start again. If the builder returns null, the next call tries once more.
    if (!m_row && m_builder)
        m_row = m_builder(*this);
    return m_row;
}

RowConfig::RowPtr RowConfig::createRow(std::vector<WidgetPtr> widgets) const
{
    auto row = std::make_shared<uiplatform::panel::Row>(WidgetPtr(), std::string(), std::wstring(), kRcStackConfig);
    row->addItems(widgets);
    const auto hiddenProperty = hidden();
    // The address of m_row is used as the key of this hook, one per configuration. The test is
    // inverted because the property says hidden while the row takes visible.
    hiddenProperty->bindChanged(&m_row,
                                [row](const Property*, const Dom& value) { row->setVisible(!value.asBool(false)); });
    // The hook deals with later changes; a row that is hidden from the start has to be hidden
    // here.
    if (hiddenProperty->getValue().asBool(false))
        row->setVisible(false);
    return row;
}

RowConfig::RowPtr RowConfig::createRow(const WidgetPtr& widget) const
{
    return createRow(std::vector<WidgetPtr>{widget});
}

std::string RowConfig::name() const
{
    const RowPtr& built = row();
    if (!built)
        return std::string();
    // The row itself is created without a name. The factories here put one widget into it, made
    // with their `name` argument, so the last child carries the name under which the view model is
    // asked for the property. Asking for the name builds the row.
    const WidgetPtr last = built->getLastChild();
    return last ? last->getName() : std::string();
}

std::shared_ptr<Property> RowConfig::getProperty(const std::string& name) const
{
    return PropertyList::getProperty(name);
}

std::shared_ptr<Property> RowConfig::createProperty(const std::string& name)
{
    // Null tells the caller that the name is taken and that the existing property was left alone.
    // Chaining setValue() onto the call is therefore only possible for a name known to be new.
    if (getProperty(name))
        return nullptr;
    return addProperty(name, Property::ReadWrite);
}

std::shared_ptr<Property> RowConfig::title() const { return getProperty("title"); }
std::shared_ptr<Property> RowConfig::value() const { return getProperty("value"); }
std::shared_ptr<Property> RowConfig::editable() const { return getProperty("editable"); }
std::shared_ptr<Property> RowConfig::configurable() const { return getProperty("configurable"); }
std::shared_ptr<Property> RowConfig::hideable() const { return getProperty("hideable"); }
std::shared_ptr<Property> RowConfig::dynamic() const { return getProperty("dynamic"); }
std::shared_ptr<Property> RowConfig::hidden() const { return getProperty("hidden"); }
std::shared_ptr<Property> RowConfig::tooltip() const { return getProperty("tooltip"); }
std::shared_ptr<Property> RowConfig::selected() const { return getProperty("selected"); }

template <typename Control>
void RowConfig::bindEditable(const std::shared_ptr<Control>& control) const
{
    // Controls differ in which of these two properties they have. Those present follow the row's
    // single flag, and a missing one is skipped.
    for (const char* target : {"editable", "enabled"})
        if (const auto property = control->getProperty(target))
            editable()->bindOneWay(property, true);
}

template <typename Control>
void RowConfig::bindTooltip(const std::shared_ptr<Control>& control) const
{
    std::weak_ptr<Control> weak = control;
    // The control takes its tooltip through a method and not a property, so a hook does the work
    // of a binding. It is registered under the control's address and does nothing once the control
    // is gone.
    tooltip()->bindChanged(control.get(), [weak](const Property*, const Dom& value) {
        if (const auto live = weak.lock())
            live->setToolTip(value.asString());
    });
    // Carries over a tooltip that was set before the row was built.
    control->setToolTip(tooltip()->getValue().asString());
}

RowConfig::WidgetPtr RowConfig::CreateEditableTextfield(const RowConfig& config, const std::string& name,
                                                        const std::string& title, bool withEditable)
{
    auto control = std::make_shared<uiplatform::controls::LabeledEditableText>(title, std::string(), false, name,
                                                                              std::wstring(), kRcStackConfig);
    // CreateVariousValuesStack() passes false, because its field must stay read-only. The enabled
    // state and the edit indicator follow the row's flag in both cases, so that field still looks
    // and reacts like one that can be edited.
    if (withEditable)
        config.editable()->bindOneWay(control->editable(), true);
    config.editable()->bindOneWay(control->enabled(), true);
    config.editable()->bindOneWay(control->enableEditIndicator(), true);
    config.bindTooltip(control);
    return control;
}

// Puts two pages into one widget: page 0 holds the real control, page 1 a read-only field with the
// "Various values" text. The configuration's value picks the page, so the control needs no means
// of its own to show a mixed selection.
RowConfig::WidgetPtr RowConfig::CreateVariousValuesStack(const RowConfig& config, const WidgetPtr& control,
                                                          const std::string& name, const std::string& title)
{
    auto various = std::static_pointer_cast<uiplatform::controls::LabeledEditableText>(
        CreateEditableTextfield(config, name, title, false));
    various->value()->setValue(Dom(VariousValuesHandler::VariousValues()));
    various->setEditable(false);

    auto owned = std::make_unique<QStackedWidget>();
    // Ownership moves to the host below, while the hooks still need the stack. QPointer becomes
    // null by itself when Qt deletes the widget, hence the tests in the lambdas.
    QPointer<QStackedWidget> stack = owned.get();
    // The order of the two additions fixes the page numbers 0 and 1 that the rest of this method
    // uses.
    if (QWidget* widget = control->getQWidget())
        stack->addWidget(widget);
    if (QWidget* widget = various->getQWidget())
        stack->addWidget(widget);
    const auto value = config.value();
    // A value of 7 opens on page 0, and an array such as 7, 9 on page 1.
    stack->setCurrentIndex(value->getValue().isArray() ? 1 : 0);

    // The host takes the row's name because name() reads it from the row's last child, which is
    // this host and not the control inside it.
    auto host = std::make_shared<uiplatform::qt::QtHostWidget>(std::move(owned), std::wstring(), name);
    value->bindChanged(host.get(), [stack](const Property*, const Dom& v) {
        if (stack)
            stack->setCurrentIndex(v.isArray() ? 1 : 0);
    });
    // A click on the "Various values" field brings up the real control.
    const auto showControl = [stack]() {
        if (stack)
            stack->setCurrentIndex(0);
    };
    various->editIndicatorClicked.connect(showControl);
    various->mousePressed.connect(showControl);
    // The stack keeps both controls alive; when it goes, so does its hook.
    std::weak_ptr<Property> weakValue = value;
    const void* key = host.get();
    QObject::connect(stack.data(), &QObject::destroyed, [weakValue, key, control, various]() {
        if (const auto live = weakValue.lock())
            live->unbind(key);
    });
    return host;
}

std::shared_ptr<RowConfig> RowConfig::Textfield(const std::string& name, const std::string& title)
{
    return Generic(
        [name, title](const RowConfig& c) {
            auto control = CreateEditableTextfield(c, name, title, true);
            // Text needs no conversion, so one two-way binding is enough for the edited value. The
            // display value has a binding of its own, so that the "Various values" text is shown
            // without becoming the text to edit.
            c.value()->bind(control->value(), true);
            c.value()->bindOneWay(control->getProperty("displayvalue"), true, VariousValuesHandler::Default());
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           bool clearOnEmpty, const std::string& suffix)
{
    return Generic(
        [name, title, clearOnEmpty, suffix](const RowConfig& c) {
            // The static cast relies on CreateEditableTextfield() making exactly this type, which
            // it hides behind the widget pointer.
            auto control = std::static_pointer_cast<uiplatform::controls::LabeledEditableText>(
                CreateEditableTextfield(c, name, title, true));
            control->setValidator(2);
            auto formatter = std::make_shared<NumberFormatter>(LocaleSettings::AppLocale());
            // The number goes out through a formatter and comes back through a parser, both with
            // the application's locale, so the text the field shows can be read back. That takes
            // two one-way bindings, and only the outward one is pushed at once.
            c.value()->bindOneWay(control->value(), true, formatter);
            control->value()->bindOneWay(
                c.value(), false, std::make_shared<NumberParser>(LocaleSettings::AppLocale(), clearOnEmpty ? 21 : 5));
            // The order counts: the first handler replaces an array by its text before the
            // formatter is asked to format a number.
            c.value()->bindOneWay(control->displayValue(), true,
                                  Property::Handlers{VariousValuesHandler::Default(), formatter});
            rcPostfixForSingleValues(c, control, suffix);
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           bool clearOnEmpty, UnitType unitType)
{
    return TextfieldForIntegers(name, title, clearOnEmpty, rcUnitSuffix(unitType));
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          int displayDecimals, int editDecimals, bool clearOnEmpty,
                                                          const std::string& suffix)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::static_pointer_cast<uiplatform::controls::LabeledEditableText>(
                CreateEditableTextfield(c, name, title, true));
            control->setValidator(1);
            auto edit = std::make_shared<NumberFormatter>(LocaleSettings::AppLocale());
            // A negative count leaves the formatter's own default precision in place; the same
            // holds for displayDecimals below.
            if (editDecimals >= 0)
                edit->precision = editDecimals;
            auto display = edit;
            // With 2 display and 6 edit decimals, 1.234567 is shown as 1.23 but edited in full.
            // With -1 and 6 the display still gets its own formatter, so that it keeps the default
            // precision. If both are negative, one formatter serves both texts.
            if (displayDecimals != editDecimals && (displayDecimals >= 0 || editDecimals >= 0)) {
                // A new object is needed here: `display` still points at the edit formatter, and
                // changing its precision would change the edited text as well.
                display = std::make_shared<NumberFormatter>(LocaleSettings::AppLocale());
                if (displayDecimals >= 0)
                    display->precision = displayDecimals;
            }
            c.value()->bindOneWay(control->value(), true, edit);
            c.value()->bindOneWay(control->displayValue(), true,
                                  Property::Handlers{VariousValuesHandler::Default(), display});
            control->value()->bindOneWay(
                c.value(), false, std::make_shared<NumberParser>(LocaleSettings::AppLocale(), clearOnEmpty ? 22 : 6));
            rcPostfixForSingleValues(c, control, suffix);
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          int displayDecimals, int editDecimals, bool clearOnEmpty,
                                                          UnitType unitType)
{
    return TextfieldForDoubles(name, title, displayDecimals, editDecimals, clearOnEmpty, rcUnitSuffix(unitType));
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForUnitType(UnitType unitType, const std::string& name,
                                                           const std::string& title, bool clearOnEmpty)
{
    // The display is rounded to the precision of the unit type, while six decimals stay available
    // for editing, so opening the field does not cut the value down to what was shown.
    return TextfieldForDoubles(name, title, UnitsManager::getPrecision(unitType), 6, clearOnEmpty,
                               rcUnitSuffix(unitType));
}

std::shared_ptr<RowConfig> RowConfig::Linkfield(const std::string& name, const std::string& title,
                                                const std::string& linkButtonTitle,
                                                const std::string& linkButtonTooltip,
                                                std::function<void(const RowConfig&)> clicked)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::LabeledEditableTextLink>(
                title, std::string(), std::string(), false, name, std::wstring(), kRcStackConfig);
            c.bindEditable(control);
            c.bindTooltip(control);
            c.value()->bind(control->value(), true);
            c.value()->bindOneWay(control->displayValue(), true, VariousValuesHandler::Default());
            // An empty title or tooltip leaves the control with whatever it has by itself.
            if (!linkButtonTitle.empty())
                control->setLinkButtonTitle(linkButtonTitle);
            if (!linkButtonTooltip.empty())
                control->setLinkButtonToolTip(linkButtonTooltip);
            // Connected only if there is an action, because calling an empty std::function throws.
            if (clicked)
                control->linkClicked.connect(rcWhileAlive(c, clicked));
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::WithRange(std::shared_ptr<RowConfig> config, bool integers, double minimum,
                                                double maximum)
{
    // Wraps the builder: the old one is moved out and called by the new one, which then adds a
    // validator to the finished field. This has to happen before the first row(), since a row that
    // is already built is kept and would not get the validator.
    Builder inner = std::move(config->m_builder);
    config->m_builder = [inner, integers, minimum, maximum](const RowConfig& c) {
        RowPtr row = inner(c);
        // Looks for the text field as the last child of the row. A missing row, or one that ends
        // in another kind of control, is returned unchanged.
        auto control = std::dynamic_pointer_cast<uiplatform::controls::LabeledEditableText>(
            row ? row->getLastChild() : WidgetPtr());
        if (control) {
            namespace v = uiplatform::qt::Validators;
            // Parented to the field, so it goes with it.
            QObject* owner = control->getQWidget();
            const NumberParser parser(LocaleSettings::AppLocale(), 23);
            if (integers)
                control->setQValidator(new v::IntegerValidatorWithEmpty(static_cast<long long>(minimum),
                                                                         static_cast<long long>(maximum), owner,
                                                                         parser));
            else
                control->setQValidator(new v::DoubleValidatorWithEmpty(minimum, maximum, owner, parser));
        }
        return row;
    };
    return config;
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           int64_t minimum, int64_t maximum, bool clearOnEmpty,
                                                           const std::string& suffix)
{
    // Everything except the range comes from the overload without one. The bindings made there
    // check no limits, so a value from the model outside the range is still shown.
    return WithRange(TextfieldForIntegers(name, title, clearOnEmpty, suffix), true, double(minimum), double(maximum));
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           int64_t minimum, int64_t maximum, bool clearOnEmpty,
                                                           UnitType unitType)
{
    return TextfieldForIntegers(name, title, minimum, maximum, clearOnEmpty, rcUnitSuffix(unitType));
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          double minimum, double maximum, int displayDecimals,
                                                          int editDecimals, bool clearOnEmpty,
                                                          const std::string& suffix)
{
    // The range is stated in the same unit as the value property, because no unit is converted
    // between that property and the field.
    return WithRange(TextfieldForDoubles(name, title, displayDecimals, editDecimals, clearOnEmpty, suffix), false,
                     minimum, maximum);
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          double minimum, double maximum, int displayDecimals,
                                                          int editDecimals, bool clearOnEmpty, UnitType unitType)
{
    return TextfieldForDoubles(name, title, minimum, maximum, displayDecimals, editDecimals, clearOnEmpty,
                               rcUnitSuffix(unitType));
}

std::shared_ptr<RowConfig> RowConfig::TextfieldForUnitType(UnitType unitType, const std::string& name,
                                                           const std::string& title, double minimum,
                                                           double maximum, bool clearOnEmpty)
{
    // Unlike the display precision and the suffix, the limits are not derived from the unit type;
    // the caller supplies them.
    return TextfieldForDoubles(name, title, minimum, maximum, UnitsManager::getPrecision(unitType), 6, clearOnEmpty,
                               rcUnitSuffix(unitType));
}

std::shared_ptr<RowConfig> RowConfig::Textedit(const std::string& name, const std::string& placeholder,
                                               const std::string& editableTooltip)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::TextEdit>(std::string(), true, name,
                                                                            std::wstring(), kRcStackConfig);
            if (!placeholder.empty())
                control->setPlaceholderText(placeholder);
            c.bindEditable(control);
            c.bindTooltip(control);
            if (!editableTooltip.empty()) {
                // The hint shows only while the row can be edited.
                auto hint = Platform::Properties::SimpleModificator::Create([editableTooltip](const Dom& v) {
                    return Dom(v.asBool(false) ? editableTooltip : std::string());
                });
                // Goes into the tooltip property, from where bindTooltip() passes it on to the
                // control. With a hint given, it takes the place of a tooltip set on the
                // configuration earlier, and the tooltip is empty while the row is not editable.
                c.editable()->bindOneWay(c.tooltip(), true, hint);
            }
            c.value()->bind(control->value(), true);
            // A mixed selection is announced through the placeholder, so no text has to be put
            // into the editor for it. The second argument brings the caller's placeholder back for
            // single values.
            c.value()->bindOneWay(control->placeholderText(), true,
                                  std::make_shared<VariousValuesHandler>(Dom(VariousValuesHandler::VariousValues()),
                                                                         Dom(placeholder)));
            auto row = c.createRow(control);
            if (QWidget* widget = row->getQWidget())
                widget->setProperty("sizeToContent", true);
            return row;
        },
        std::string());
}

std::shared_ptr<RowConfig> RowConfig::IconButton(const std::string& name, const std::string& title,
                                                 const std::string& iconName,
                                                 std::function<void(const RowConfig&)> clicked)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::LabeledIconButton>(
                title, std::string(), iconName, true, name, L"LabeledIconButtonStack.qss");
            control->setDistributed(true);
            // A button has nothing to edit, so the editable flag decides whether it can be
            // pressed.
            c.editable()->bindOneWay(control->getProperty("enabled"), true);
            // One way only: a click does not change `selected`. An action that wants the button to
            // appear pressed has to set the property on the configuration it is given.
            c.selected()->bindOneWay(control->getProperty("selected"), true);
            c.bindTooltip(control);
            if (clicked)
                control->clicked.connect(rcWhileAlive(c, clicked));
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::LabeledLinkButton(const std::string& name, const std::string& title,
                                                        std::function<void(const RowConfig&)> clicked)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control =
                std::make_shared<uiplatform::controls::LabeledLinkButton>(title, std::string(), std::string(), name);
            c.bindTooltip(control);
            // With a mixed value the handler feeds the link its present text, so the array does
            // not reach the control. The way back has no handler and needs a binding of its own.
            // The row's editable flag is not bound to this control.
            c.value()->bindOneWay(control->linkText(), true,
                                  rcKeepShown(control, &uiplatform::controls::LabeledLinkButton::linkText));
            control->linkText()->bindOneWay(c.value(), false);
            if (clicked)
                control->clicked.connect(rcWhileAlive(c, clicked));
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::SearchComboBox(const std::string& name, const std::string& title)
{
    return Generic(
        [=](const RowConfig& c) {
            KVON_LOG(Log::Info, "......CreateSearchComboBoxfield......");
            // The control is named after the caption; the row keeps its own name.
            auto control = std::make_shared<uiplatform::controls::SearchComboBox>(title, L"SearchComboBox.qss",
                                                                                  kRcStackConfig);
            c.bindTooltip(control);
            // No value is bound to the search box here. The value property only selects the page
            // of the stack, and code that wants the user's choice has to connect to the control
            // itself.
            return c.createRow(CreateVariousValuesStack(c, control, name, title));
        },
        title);
}

namespace {

std::shared_ptr<uiplatform::controls::LinkImage> rcCreateLinkImage(const RowConfig& c, const std::string& name, const std::string& linkInfo,
                                    const RowConfig::LinkImageAction& firstAction,
                                    const RowConfig::LinkImageAction& secondAction, bool imageEnabled,
                                    std::function<void(const RowConfig&, uiplatform::controls::LinkImage&,
                                                       const std::string&)>
                                        show)
{
    using uiplatform::controls::LinkImage;
    // Without a second action the link cannot be followed, so the control gets another style sheet
    // and its link is disabled.
    auto control = std::make_shared<LinkImage>(secondAction ? L"LinkImageStack.qss" : L"LinkImageStyleStack.qss",
                                               name);
    if (!secondAction)
        control->linkEnabled()->setValue(Dom(false));
    control->imageEnabled()->setValue(Dom(imageEnabled));
    if (!linkInfo.empty()) {
        control->setLinkInfo(linkInfo);
        control->setLinkInfoVisible(true);
    }
    std::weak_ptr<const RowConfig> weak = c.shared_from_this();
    std::weak_ptr<LinkImage> weakControl = control;
    // Hooked to the configuration's value and not to the control's, so `show` runs for changes
    // from the model as well as for those the two-way binding below brings back from the control.
    c.value()->bindChanged(control.get(), [weak, weakControl, show](const Property*, const Dom& value) {
        const auto live = weak.lock();
        const auto shown = weakControl.lock();
        // Both ends are tested because either may be gone: the control is not owned by this hook,
        // and the row can outlast its configuration.
        if (live && shown)
            show(*live, *shown, value.asString(std::string()));
    });
    c.value()->bind(control->value(), true);
    if (firstAction)
        control->imageClicked.connect(rcWhileAlive(c, firstAction));
    // Each action is optional and is connected by itself; an image may react to clicks while the
    // link is disabled.
    if (secondAction)
        control->linkClicked.connect(rcWhileAlive(c, secondAction));
    return control;
}

} // namespace

std::shared_ptr<RowConfig> RowConfig::PartLinkImage(const std::string& name, const std::string& linkInfo,
                                                    const std::string& title, LinkImagePathFunction image,
                                                    LinkImageAction firstAction, LinkImageAction secondAction,
                                                    bool imageEnabled)
{
    return Generic(
        [=](const RowConfig& c) {
            const auto control = rcCreateLinkImage(
                c, name, linkInfo, firstAction, secondAction, imageEnabled,
                [image](const RowConfig& config, uiplatform::controls::LinkImage& control, const std::string& value) {
                    // These stay empty when there is no image function, which leads to the white
                    // image, no link text and no tooltip.
                    std::string linkText, path, tooltip;
                    if (image)
                        image(config, value, linkText, path, tooltip);
                    QColor colour;
                    // The path may also be a colour, which is tried first: "#FF0000" fills the
                    // image with red. Next comes a file that exists. Everything else, an empty
                    // path included, gives opaque white, so the picture of the previous value does
                    // not remain.
                    if (rcParseColour(path, colour))
                        control.setImage(colour);
                    else if (!path.empty() && QFileInfo::exists(QString::fromStdString(path)))
                        control.setImagePath(path);
                    else
                        control.setImage(QColor(255, 255, 255, 255));
                    control.setLinkText(linkText);
                    // Written to the property and not to the control; the hook from bindTooltip()
                    // carries it over, and the configuration stays the one place that knows the
                    // tooltip.
                    config.tooltip()->setValue(Dom(tooltip));
                });
            c.bindTooltip(control);
            c.bindEditable(control);
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::PartLinkImage(const std::string& name, const std::string& linkInfo,
                                                    const std::string& title, LinkImagePixmapFunction image,
                                                    LinkImageAction firstAction, LinkImageAction secondAction,
                                                    bool imageEnabled)
{
    return Generic(
        [=](const RowConfig& c) {
            const auto control = rcCreateLinkImage(
                c, name, linkInfo, firstAction, secondAction, imageEnabled,
                [image](const RowConfig& config, uiplatform::controls::LinkImage& control, const std::string& value) {
                    std::string linkText, tooltip;
                    QPixmap pixmap;
                    if (image)
                        image(config, value, linkText, pixmap, tooltip);
                    // If the function supplies no picture, the pixmap is null and so is the icon
                    // made from it, which replaces the image of the previous value.
                    control.setImage(QIcon(pixmap));
                    control.setLinkText(linkText);
                    config.tooltip()->setValue(Dom(tooltip));
                });
            c.bindTooltip(control);
            c.bindEditable(control);
            return c.createRow(control);
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::ToggleButton(const std::string& name, const std::string& title,
                                                   const std::wstring& styleSheet)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::LabeledToggleButton>(title, false, name, styleSheet,
                                                                                      kRcStackConfig);
            c.bindEditable(control);
            c.bindTooltip(control);
            // For a mixed value such as true, false the stack turns to its second page and the
            // button is handed its own present state. A click on that page then uncovers a button
            // in its last state and not one that was given an array.
            c.value()->bindOneWay(control->value(), true,
                                  rcKeepShown(control, &uiplatform::controls::LabeledToggleButton::value));
            control->value()->bindOneWay(c.value(), false);
            return c.createRow(CreateVariousValuesStack(c, control, name, title));
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::DatePicker(const std::string& name, const std::string& title,
                                                 const std::string& dateFormat)
{
    auto config = Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::LabeledDateEdit>(title, Dom(""), std::string(), name,
                                                                                  std::wstring(), kRcStackConfig);
            c.bindEditable(control);
            c.bindTooltip(control);
            // The format is a property of the configuration, so it can still be changed after the
            // row has been built.
            c.getProperty("dateformat")->bindOneWay(control->displayFormat(), true);
            c.value()->bind(control->value(), true);
            return c.createRow(control);
        },
        title);
    // Added after Generic() has returned, yet in time: the builder runs on the first row() and
    // uses this property without a test. An empty format falls back to day, short month name and
    // year.
    config->createProperty("dateformat")->setValue(Dom(dateFormat.empty() ? std::string("dd-MMM-yyyy") : dateFormat));
    return config;
}

std::shared_ptr<RowConfig> RowConfig::Dropdown(const std::string& name, const std::string& title, DropdownFill fill,
                                               bool style)
{
    using uiplatform::dropdown::LabeledDropdown;
    auto config = Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<LabeledDropdown>(
                title, name,
                style ? uiplatform::dropdown::Dropdown::Style::PanelStyleWide
                      : uiplatform::dropdown::Dropdown::Style::PanelStyle,
                kRcStackConfig);
            c.editable()->bindOneWay(control->editable(), true);
            c.bindTooltip(control);
            const auto items = c.getProperty("items");
            // The items have to be in the control before the value is bound, since the test below
            // looks the value up among them.
            if (fill)
                fill(control.get(), items->getValue());
            std::weak_ptr<LabeledDropdown> weak = control;
            items->bindChanged(control.get(), [weak, fill](const Property*, const Dom& value) {
                // A later change of the list goes through setItems() with the same fill function,
                // so both paths produce the same entries.
                if (const auto live = weak.lock())
                    live->setItems(value, fill);
            });
            // Decides whether the value is pushed at once. A value that is not among the items is
            // held back from the control at first, but the binding exists, so later changes still
            // get through. KeyText() turns the value into the text form in which the items are
            // keyed.
            const bool has = control->hasItem(LabeledDropdown::KeyText(c.value()->getValue()));
            c.value()->bindOneWay(control->value(), has,
                                  std::make_shared<VariousValuesHandler>(Dom(VariousValuesHandler::VariousValues())));
            control->value()->bindOneWay(c.value(), false);
            return c.createRow(control);
        },
        title);
    // Starts as an empty array, so the builder finds the property and the default fill has
    // something to loop over when nobody has set items yet.
    config->createProperty("items")->setValue(Dom::Array());
    return config;
}

std::shared_ptr<RowConfig> RowConfig::Dropdown(const std::string& name, const std::string& title, bool style)
{
    DropdownFill fill = [](uiplatform::dropdown::LabeledDropdown* control, const Dom& items) {
        // Clearing and adding go into one update() call. The function holds its own copy of the
        // items, so it does not depend on how long the caller's value lives.
        control->update(
            [control, items]() {
                control->clearItems();
                for (const Dom& item : items.array()) {
                    using uiplatform::dropdown::LabeledDropdown;
                    // Takes the two forms DropdownItem() makes: an object has separate text and
                    // key, while a plain value is its own text and gets an empty key.
                    if (item.isObject())
                        control->addItem(LabeledDropdown::KeyText(item["text"]), LabeledDropdown::KeyText(item["key"]));
                    else
                        control->addItem(LabeledDropdown::KeyText(item), std::string());
                }
            },
            false);
    };
    return Dropdown(name, title, fill, style);
}

std::shared_ptr<RowConfig> RowConfig::SpinBoxForInt(const std::string& name, const std::string& title, int minimum,
                                                    int maximum, int step, const std::string& suffix)
{
    auto config = Generic(
        [=](const RowConfig& c) {
            // The start values come from the properties and not from the factory's arguments, so a
            // caller may still change the range or the step between making the configuration and
            // the first row().
            auto control = std::make_shared<uiplatform::controls::LabeledSpinBox>(
                title, int(c.value()->getValue().asInt(0)), int(c.getProperty("minimum")->getValue().asInt(0)),
                int(c.getProperty("maximum")->getValue().asInt(0)), int(c.getProperty("step")->getValue().asInt(0)),
                name);
            control->setStyleSheetFileName(L"LabeledSpinBoxStack.qss", std::wstring());
            c.editable()->bindOneWay(control->editable(), true);
            c.bindTooltip(control);
            // From here on, changes to the range properties reach the finished control too, so a
            // panel can narrow the limits while the row is on screen.
            rcBindSpinRange(c, *control);
            c.getProperty("suffix")->bindOneWay(control->suffix(), true);
            // A mixed value hands the spin box its own present number, so the array does not reach
            // it; the stack covers it with the "Various values" page meanwhile.
            c.value()->bindOneWay(control->value(), true,
                                  rcKeepShown(control, &uiplatform::controls::LabeledSpinBox::value));
            control->value()->bindOneWay(c.value(), false);
            return c.createRow(CreateVariousValuesStack(c, control, name, title));
        },
        title);
    // These properties and the suffix must exist before the first row(), because the builder
    // dereferences them. That holds since Generic() only stores the builder.
    rcAddSpinRange(*config, Dom(minimum), Dom(maximum), Dom(step));
    config->createProperty("suffix")->setValue(Dom(suffix));
    return config;
}

std::shared_ptr<RowConfig> RowConfig::SpinBoxForDouble(const std::string& name, const std::string& title,
                                                       UnitType unitType, int decimals, const double& minimum,
                                                       const double& maximum, const double& step,
                                                       const std::string& suffix)
{
    auto config = Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::LabeledDoubleSpinBox>(
                title, c.value()->getValue().asDouble(0), int(c.getProperty("decimals")->getValue().asInt(0)),
                c.getProperty("minimum")->getValue().asDouble(0), c.getProperty("maximum")->getValue().asDouble(0),
                c.getProperty("step")->getValue().asDouble(0), name);
            c.editable()->bindOneWay(control->editable(), true);
            rcBindSpinRange(c, *control);
            c.getProperty("decimals")->bindOneWay(control->getProperty("decimals"), true);
            c.getProperty("suffix")->bindOneWay(control->suffix(), true);
            // Runs after the suffix has been bound, so the unit's text replaces the configured
            // suffix; a later change of the suffix property would overwrite it in turn. The unit
            // is looked up when the row is built, and the number itself is not converted here.
            if (unitType > UT_Dimensionless) {
                const Unit unit = uiplatform::service::UIPlatform::GetUnit(unitType);
                // The slope ratio is written in front of the number. In that case the configured
                // suffix stays as it is.
                const auto target = control->getProperty(unit == UOM_SlopeRatio ? "prefix" : "suffix");
                if (target)
                    target->setValue(Dom(PropertyFormatStringUtils::getSuffix(unit).toStdString()));
            }
            c.value()->bindOneWay(control->value(), true,
                                  rcKeepShown(control, &uiplatform::controls::LabeledDoubleSpinBox::value));
            control->value()->bindOneWay(c.value(), false);
            c.bindTooltip(control);
            return c.createRow(CreateVariousValuesStack(c, control, name, title));
        },
        title);
    rcAddSpinRange(*config, Dom(minimum), Dom(maximum), Dom(step));
    config->createProperty("decimals")->setValue(Dom(decimals));
    config->createProperty("suffix")->setValue(Dom(suffix));
    return config;
}

std::shared_ptr<RowConfig> RowConfig::Slider(const std::string& name, const std::string& title,
                                             std::function<void(const Dom&)> dragged, double valueMinimum,
                                             double valueMaximum, int sliderMinimum, int sliderMaximum,
                                             double valuePivot, int sliderPivot)
{
    using Platform::Properties::RangeChanger;
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::LabeledSlider>(
                title, sliderMinimum, sliderMaximum, sliderMaximum, name,
                uiplatform::controls::LabeledSlider::ValueConverter(), std::wstring(), kRcStackConfig);
            c.bindEditable(control);
            // Bound to the position at release, so the value is not rewritten at every step of a
            // drag. The converter maps the value range onto the slider range, with the pivot pair
            // as a further fixed point.
            c.value()->bindOneWay(control->sliderReleased(), true,
                                  std::make_shared<RangeChanger>(1, valueMinimum, valueMaximum, sliderMinimum,
                                                                 sliderMaximum, valuePivot, sliderPivot));
            // The way back uses the same ranges and pivots; only the first argument differs and
            // selects the opposite direction. The two must be changed together, or a released
            // slider would store a value that belongs to another position.
            control->sliderReleased()->bindOneWay(c.value(), false,
                                                  std::make_shared<RangeChanger>(0, valueMinimum, valueMaximum,
                                                                                 sliderMinimum, sliderMaximum,
                                                                                 valuePivot, sliderPivot));
            // Lets the caller follow a drag before the value is stored. It receives the slider's
            // own position, since no range converter lies on this path. The hook sits on a
            // property of the control itself and captures only the callback.
            if (dragged)
                control->sliderDragged()->bindChanged(control.get(),
                                                      [dragged](const Property*, const Dom& value) { dragged(value); });
            return c.createRow(CreateVariousValuesStack(c, control, name, title));
        },
        title);
}

std::shared_ptr<RowConfig> RowConfig::StylePreviewControl(
    const std::string& name, const std::string& title,
    const std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>& handler)
{
    return Generic(
        [=](const RowConfig& c) {
            auto control = std::make_shared<uiplatform::controls::StylePreviewControl>(
                handler, title, Dom(""), std::string(), name, L"StylePreviewControl.qss", kRcStackConfig);
            c.bindEditable(control);
            c.bindTooltip(control);
            // The value is passed on unchanged, arrays included: this row has neither a
            // various-values handler nor a stack.
            c.value()->bindOneWay(control->value(), true);
            control->value()->bindOneWay(c.value(), false);
            // The handler is optional. It is given the control last, when the bindings are already
            // in place.
            if (handler)
                handler->setOnManagedButtonClicked(control);
            return c.createRow(control);
        },
        title);
}

Dom RowConfig::DropdownItem(const std::string& text, const std::string& key)
{
    // Without a key the entry is the bare text: "Red" with the key "r" becomes an object with
    // both, "Red" alone stays a plain string. The default fill of Dropdown() tells the two apart
    // by testing for an object.
    if (key.empty())
        return Dom(text);
    Dom item = Dom::Object();
    item["text"] = text;
    item["key"] = key;
    return item;
}

Dom RowConfig::DropdownNavigationItem(const std::string& text, const std::string& key, int index)
{
    // An object in every case, even with an empty key, because the index needs a place. The
    // default fill of Dropdown() reads only text and key, so the index is of use only to a fill
    // function that looks for it.
    Dom item = Dom::Object();
    item["text"] = text;
    item["key"] = key;
    item["index"] = index;
    return item;
}

} // namespace kvon
