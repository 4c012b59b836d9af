/*
 * Keeps the state of an editable text row in named properties and passes it to an implementation
 * object that does the display. Setters write a property, and setWidgetValue translates a property
 * name and value into the matching implementation call. In the other direction, init connects the
 * implementation's signals to the control's own, and a committed text runs through textChanged and
 * onTextChanged into "value". The flag m_inHandler is shared by those last two steps and keeps a
 * commit from re-entering itself. The constructors all lead to init, which needs the
 * implementation to be in place already.
 */
#include <UIPlatform/API/LabeledEditableText.h>

#include <UIPlatform/API/impl/Widget/LabeledEditableTextImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// Static initialisation runs the registration, which ties the class's type to its sample factory.
// The unnamed namespace keeps the constant local to this source file.
const bool g_labeledEditableTextSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledEditableText), &LabeledEditableText::CreateSample);

} // namespace

LabeledEditableText::LabeledEditableText(const std::string& title, const std::string& value,
                                         const std::string& displayValue, bool editable, const std::string& name,
                                         const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::LabeledEditableTextImpl>(styleSheet, configStyleSheet))
{
    // Called from the body because the Widget base and m_inHandler must exist first: init creates
    // properties on the base, reaches the implementation through it and connects lambdas that read
    // the flag.
    init(title, value, displayValue, editable, name);
}

// Delegates with an empty display text, so init runs once, inside the constructor delegated to.
LabeledEditableText::LabeledEditableText(const std::string& title, const std::string& value, bool editable,
                                         const std::string& name, const std::wstring& styleSheet,
                                         const std::wstring& configStyleSheet)
    : LabeledEditableText(title, value, std::string(), editable, name, styleSheet, configStyleSheet)
{
}

// The two style-sheet parameters are unnamed because nothing here reads them: impl was built
// before this call, so other names passed here change nothing. The type of impl matters, since
// getImpl casts it without a check.
LabeledEditableText::LabeledEditableText(std::unique_ptr<kvon::WidgetImpl> impl, const std::string& title,
                                         const std::string& value, const std::string& displayValue, bool editable,
                                         const std::string& name, const std::wstring&, const std::wstring&)
    : Widget(std::move(impl))
{
    init(title, value, displayValue, editable, name);
}

LabeledEditableText::LabeledEditableText(std::unique_ptr<kvon::WidgetImpl> impl, const std::string& title,
                                         const std::string& value, bool editable, const std::string& name,
                                         const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : LabeledEditableText(std::move(impl), title, value, std::string(), editable, name, styleSheet,
                          configStyleSheet)
{
}

void LabeledEditableText::init(const std::string& title, const std::string& value, const std::string& displayValue,
                               bool editable, const std::string& name)
{
    // These names are the keys used by the accessors and by setWidgetValue, and they are compared
    // exactly, case included: "displayvalue" is all lower case while "regexStr" is not. A renamed
    // key has to change in all three places.
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("value", kvon::Dom(value), Property::ReadWrite);
    createProperty("postfix", kvon::Dom(""), Property::ReadWrite);
    createProperty("displayvalue", kvon::Dom(displayValue), Property::ReadWrite);
    createProperty("editable", kvon::Dom(editable), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    // Created without a value, unlike its neighbours. setValidationRegexStr later fills it with a
    // two-element array.
    createProperty("regexStr", Property::ReadWrite);
    createProperty("validator", kvon::Dom(0), Property::ReadWrite);
    createProperty("editareatooltip", kvon::Dom(""), Property::ReadWrite);
    createProperty("valuetooltip", kvon::Dom(""), Property::ReadWrite);
    createProperty("placeholdertext", kvon::Dom(""), Property::ReadWrite);
    createProperty("enableEditIndicator", kvon::Dom(false), Property::ReadWrite);

    // The implementation lives as long as this control; so do these.
    kvon::LabeledEditableTextImpl* impl = getImpl();
    // Inside the lambda textEdited means this control's signal, not the implementation's signal of
    // the same name, so the call forwards outwards and does not loop.
    impl->textEdited.connect([this](const std::string& text) { textEdited.emit(true, text); });
    impl->textChanged.connect([this](const std::string& text) {
        // Drops a report that arrives while onTextChanged is still storing a text. Without this
        // test, a store that made the implementation report a change would notify listeners a
        // second time and start a nested store.
        if (m_inHandler)
            return;
        // Listeners come before the store so that they can compare old and new. With "10" stored
        // and "12" committed, they receive "12" while getValue() still returns "10"; onTextChanged
        // then passes "12" on.
        textChanged.emit(true, text);
        onTextChanged(text);
    });
    impl->editIndicatorClicked.connect([this] { editIndicatorClicked.emit(true); });
    impl->mousePressed.connect([this] { mousePressed.emit(true); });
    setName(name);
}

LabeledEditableText::~LabeledEditableText()
{
    // The lambdas connected in init capture this, and the implementation was handed to the Widget
    // base, which is destroyed after this class's members. Cutting the connections first keeps a
    // late signal from calling into members that are already gone.
    kvon::LabeledEditableTextImpl* impl = getImpl();
    impl->textEdited.disconnect_all(false);
    impl->textChanged.disconnect_all(false);
    impl->editIndicatorClicked.disconnect_all(false);
    impl->mousePressed.disconnect_all(false);
    textEdited.disconnect_all(false);
    textChanged.disconnect_all(false);
    editIndicatorClicked.disconnect_all(false);
    mousePressed.disconnect_all(false);
}

widget::Widget* LabeledEditableText::CreateSample()
{
    // The boolean in third place selects the constructor without a display text. The value is
    // text, so its two decimals are kept as written.
    auto* sample = new LabeledEditableText("Total Length", "32768.00", true, "sample");
    sample->setPostfix("mm");
    return sample;
}

std::string LabeledEditableText::getType() const
{
    return "LabeledEditableText";
}

kvon::LabeledEditableTextImpl* LabeledEditableText::getImpl() const
{
    // The Widget:: qualifier is required, because this method hides the base method of the same
    // name and an unqualified call would recurse without end. The cast relies on the constructors'
    // rule that the implementation is a LabeledEditableTextImpl or derived from it.
    return static_cast<kvon::LabeledEditableTextImpl*>(Widget::getImpl());
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::value() const
{
    return getProperty("value");
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::title() const
{
    return getProperty("title");
}

std::string LabeledEditableText::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool LabeledEditableText::setTitle(const std::string& text)
{
    return setPropertyValue("title", kvon::Dom(text));
}

std::string LabeledEditableText::getValue() const
{
    return getPropertyValue("value").asString();
}

// A write by the program takes this route through setPropertyValue, whereas a user's commit
// reaches "value" through onTextChanged and onWidgetValueChanged.
bool LabeledEditableText::setValue(const std::string& text)
{
    return setPropertyValue("value", kvon::Dom(text));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::postfix() const
{
    return getProperty("postfix");
}

std::string LabeledEditableText::getPostfix() const
{
    return getPropertyValue("postfix").asString();
}

bool LabeledEditableText::setPostfix(const std::string& text)
{
    return setPropertyValue("postfix", kvon::Dom(text));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::displayValue() const
{
    return getProperty("displayvalue");
}

std::string LabeledEditableText::getDisplayValue() const
{
    return getPropertyValue("displayvalue").asString();
}

// Writes a property separate from "value". With value "32768.00" and display text "32.8 m",
// getValue() still reads the "value" property and not the display text.
bool LabeledEditableText::setDisplayValue(const std::string& text)
{
    return setPropertyValue("displayvalue", kvon::Dom(text));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::editable() const
{
    return getProperty("editable");
}

bool LabeledEditableText::getEditable() const
{
    return getPropertyValue("editable").asBool(false);
}

bool LabeledEditableText::setEditable(bool editable)
{
    return setPropertyValue("editable", kvon::Dom(editable));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::enabled() const
{
    return getProperty("enabled");
}

bool LabeledEditableText::getEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

// Discards the result of the write, while setEditable returns it to the caller.
void LabeledEditableText::setEnabled(bool enabled)
{
    setPropertyValue("enabled", kvon::Dom(enabled));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::enableEditIndicator() const
{
    return getProperty("enableEditIndicator");
}

bool LabeledEditableText::getEnableEditIndicator() const
{
    return getPropertyValue("enableEditIndicator").asBool(false);
}

void LabeledEditableText::setEnableEditIndicator(bool enable)
{
    setPropertyValue("enableEditIndicator", kvon::Dom(enable));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::placeholderText() const
{
    return getProperty("placeholdertext");
}

std::string LabeledEditableText::getPlaceholderText() const
{
    return getPropertyValue("placeholdertext").asString();
}

bool LabeledEditableText::setPlaceholderText(const std::string& text)
{
    return setPropertyValue("placeholdertext", kvon::Dom(text));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::editAreaToolTip() const
{
    return getProperty("editareatooltip");
}

std::string LabeledEditableText::getEditAreaToolTip() const
{
    return getPropertyValue("editareatooltip").asString();
}

bool LabeledEditableText::setEditAreaToolTip(const std::string& text)
{
    return setPropertyValue("editareatooltip", kvon::Dom(text));
}

std::shared_ptr<LabeledEditableText::Property> LabeledEditableText::valueToolTip() const
{
    return getProperty("valuetooltip");
}

std::string LabeledEditableText::getValueToolTip() const
{
    return getPropertyValue("valuetooltip").asString();
}

bool LabeledEditableText::setValueToolTip(const std::string& text)
{
    return setPropertyValue("valuetooltip", kvon::Dom(text));
}

int LabeledEditableText::getValidator() const
{
    return static_cast<int>(getPropertyValue("validator").asInt(0));
}

// The number is stored as passed and reaches the implementation through setWidgetValue:
// setValidator(2) stores 2, the integer validator.
bool LabeledEditableText::setValidator(int validator)
{
    return setPropertyValue("validator", kvon::Dom(validator));
}

bool LabeledEditableText::setValidationRegexStr(const std::string& pattern, bool caseInsensitive)
{
    // Pattern and flag share one property so that a single write changes both together. The order
    // is a contract with setWidgetValue, which reads element 0 as the pattern and element 1 as the
    // flag: "[a-z]+" with true becomes ["[a-z]+", true].
    kvon::Dom array;
    array.append(kvon::Dom(pattern));
    array.append(kvon::Dom(caseInsensitive));
    return setPropertyValue("regexStr", array);
}

void LabeledEditableText::setQValidator(const QValidator* validator)
{
    getImpl()->setQValidator(validator);
}

void LabeledEditableText::onTextChanged(const std::string& text)
{
    // Must be set before the write and cleared after it. While it is true, the textChanged handler
    // in init ignores reports from the implementation, and left true it would make the control
    // ignore every later commit.
    m_inHandler = true;
    onWidgetValueChanged("value", kvon::Dom(text));
    m_inHandler = false;
}

// Derived controls handle their own names first and pass the rest here, as LabeledEditableTextLink
// does.
void LabeledEditableText::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::LabeledEditableTextImpl* impl = getImpl();
    // A property added in init needs a branch here too, or its name falls through to
    // _setToolTipValue and, if that refuses it, to propertyNotImplemented. "tag" has an empty
    // branch so that it is accepted without touching the implementation or being reported.
    if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "value")
        impl->setValue(value.asString(), true);
    else if (name == "displayvalue")
        impl->setDisplayText(value.asString());
    else if (name == "postfix")
        impl->setPostfix(value.asString());
    else if (name == "editable")
        impl->setEditable(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (name == "regexStr")
        impl->setValidationRegexStr(value[0].asString(), value[1].asBool(false));
    else if (name == "validator")
        impl->setValidator(static_cast<int>(value.asInt(0)));
    else if (name == "editareatooltip")
        impl->setEditAreaToolTip(value.asString());
    else if (name == "valuetooltip")
        impl->setValueToolTip(value.asString());
    else if (name == "placeholdertext")
        impl->setPlaceholderText(value.asString());
    else if (name == "tag")
        return;
    else if (name == "enableEditIndicator")
        impl->setEnableEditIndicator(value.asBool(false));
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
