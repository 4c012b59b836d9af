/*
 * Binds a titled date field to named properties. Setters write a property, and setWidgetValue
 * passes a property's value to the implementation, converted to the type it takes. In the other
 * direction the implementation's dateEdited signal reaches onDateChanged, which reports the user's
 * date back to the "date" property.
 */
#include <UIPlatform/API/LabeledDateEdit.h>

#include <UIPlatform/API/impl/Widget/LabeledDateEditImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

// Initialised before main or with its library's load, which is what registers the sample factory.
const bool LabeledDateEdit::RegisterSample =
    widget::Widget::RegisterClassName(typeid(LabeledDateEdit), &LabeledDateEdit::CreateSample);

LabeledDateEdit::LabeledDateEdit(const std::string& title, const kvon::Dom& date, const std::string& tooltip,
                                 const std::string& name, const std::wstring& styleSheet,
                                 const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::LabeledDateEditImpl>(styleSheet, configStyleSheet))
{
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    // Stored just as given, without a check or conversion, so null and arrays are possible from
    // the start.
    createProperty("date", date, Property::ReadWrite);
    createProperty("displayFormat", kvon::Dom("dd-MMM-yyyy"), Property::ReadWrite);
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("tooltip", kvon::Dom(tooltip), Property::ReadWrite);
    // Connected once the six properties exist, so an edit always finds a "date" property to report
    // to.
    getImpl()->dateEdited.connect([this](const std::string& edited) { onDateChanged(edited); });
    setName(name);
}

LabeledDateEdit::~LabeledDateEdit()
{
    // The handler captures this control and must be gone before the control is. The implementation
    // is still alive in this body, since the base that owns it is destroyed afterwards.
    getImpl()->dateEdited.disconnect_all(false);
}

widget::Widget* LabeledDateEdit::CreateSample()
{
    // This start date has a time and a zone offset, whereas an edit by the user reports a plain
    // calendar date.
    return new LabeledDateEdit("Born:", kvon::Dom("1997-07-16T19:20:30.45+01:00"),
                               "The day on which the founder of the town was born.", "sample");
}

std::string LabeledDateEdit::getType() const
{
    return "LabeledDateEdit";
}

kvon::LabeledDateEditImpl* LabeledDateEdit::getImpl() const
{
    // The unchecked cast relies on the constructor, which gives the base a LabeledDateEditImpl.
    return static_cast<kvon::LabeledDateEditImpl*>(Widget::getImpl());
}

bool LabeledDateEdit::setToolTip(const std::string& text)
{
    // Goes straight to the implementation and passes on its answer, unlike the setters below,
    // which write a property.
    return getImpl()->setToolTip(text);
}

std::shared_ptr<LabeledDateEdit::Property> LabeledDateEdit::value() const
{
    return date();
}

std::shared_ptr<LabeledDateEdit::Property> LabeledDateEdit::title() const
{
    return getProperty("title");
}

std::string LabeledDateEdit::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool LabeledDateEdit::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<LabeledDateEdit::Property> LabeledDateEdit::date() const
{
    return getProperty("date");
}

kvon::Dom LabeledDateEdit::getDate() const
{
    // Returned as a Dom, not as text, because callers have to tell a date from null and from an
    // array of differing values.
    return getPropertyValue("date");
}

void LabeledDateEdit::setDate(const kvon::Dom& date)
{
    // The result of the write is dropped here and in setEnabled, while setTitle, setDisplayFormat
    // and setEditable return it.
    setPropertyValue("date", date);
}

std::shared_ptr<LabeledDateEdit::Property> LabeledDateEdit::displayFormat() const
{
    return getProperty("displayFormat");
}

std::string LabeledDateEdit::getDisplayFormat() const
{
    return getPropertyValue("displayFormat").asString();
}

bool LabeledDateEdit::setDisplayFormat(const std::string& format)
{
    return setPropertyValue("displayFormat", kvon::Dom(format));
}

std::shared_ptr<LabeledDateEdit::Property> LabeledDateEdit::editable() const
{
    return getProperty("editable");
}

bool LabeledDateEdit::getEditable() const
{
    // The fallback is false, so a value that cannot be read as a boolean makes the field count as
    // read-only.
    return getPropertyValue("editable").asBool(false);
}

bool LabeledDateEdit::setEditable(bool editable)
{
    return setPropertyValue("editable", kvon::Dom(editable));
}

std::shared_ptr<LabeledDateEdit::Property> LabeledDateEdit::enabled() const
{
    return getProperty("enabled");
}

bool LabeledDateEdit::getEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

void LabeledDateEdit::setEnabled(bool enabled)
{
    setPropertyValue("enabled", kvon::Dom(enabled));
}

void LabeledDateEdit::onDateChanged(const std::string& date)
{
    // A cleared field arrives as empty text and is stored as null, so "no date" has one form after
    // an edit: "1997-07-16" stays that text, "" becomes null.
    onWidgetValueChanged("date", date.empty() ? kvon::Dom() : kvon::Dom(date));
}

void LabeledDateEdit::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::LabeledDateEditImpl* impl = getImpl();
    // The date is passed on unconverted, because turning it into text here would lose null and
    // arrays; the other branches convert. The tooltip has no branch of its own and is left to the
    // shared handling at the end, and a name refused there is reported as not implemented.
    if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "date")
        impl->setDate(value);
    else if (name == "displayFormat")
        impl->setDisplayFormat(value.asString());
    else if (name == "editable")
        impl->setEditable(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
