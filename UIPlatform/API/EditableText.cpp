#include <UIPlatform/API/EditableText.h>

#include <UIPlatform/API/impl/Widget/EditableTextImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_editableTextSampleRegistered =
    widget::Widget::RegisterClassName(typeid(EditableText), &EditableText::CreateSample);

} // namespace

EditableText::EditableText(const std::string& text, const std::string& displayValue, bool editable,
                           const std::string& name)
    : Widget(std::make_unique<kvon::EditableTextImpl>())
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("displayvalue", kvon::Dom(displayValue), Property::ReadWrite);
    createProperty("editable", kvon::Dom(editable), Property::ReadWrite);
    createProperty("regexStr", Property::ReadWrite);
    getImpl()->textCommitted.connect([this](const std::string& committed) {
        if (!m_inHandler)
            onTextEdited(committed);
    });
    setName(name);
}

EditableText::EditableText(const std::string& text, bool editable, const std::string& name)
    : EditableText(text, std::string(), editable, name)
{
}

EditableText::~EditableText()
{
    getImpl()->textCommitted.disconnect_all(false);
    textEdited.disconnect_all(false);
}

widget::Widget* EditableText::CreateSample()
{
    return new EditableText("The quick brown fox jumped over the lazy dog's house", true, "sample");
}

std::string EditableText::getType() const
{
    return "EditableText";
}

kvon::EditableTextImpl* EditableText::getImpl() const
{
    return static_cast<kvon::EditableTextImpl*>(Widget::getImpl());
}

std::shared_ptr<EditableText::Property> EditableText::value() const
{
    return getProperty("text");
}

std::string EditableText::getText() const
{
    return getPropertyValue("text").asString();
}

bool EditableText::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::shared_ptr<EditableText::Property> EditableText::displayValue() const
{
    return getProperty("displayvalue");
}

std::string EditableText::getDisplayValue() const
{
    return getPropertyValue("displayvalue").asString();
}

bool EditableText::setDisplayValue(const std::string& text)
{
    return setPropertyValue("displayvalue", kvon::Dom(text));
}

bool EditableText::getEditable() const
{
    return getPropertyValue("editable").asBool(false);
}

bool EditableText::setEditable(bool editable)
{
    return setPropertyValue("editable", kvon::Dom(editable));
}

bool EditableText::setValidationRegexStr(const std::string& pattern, bool caseInsensitive)
{
    kvon::Dom array;
    array.append(kvon::Dom(pattern));
    array.append(kvon::Dom(caseInsensitive));
    return setPropertyValue("regexStr", array);
}

void EditableText::onTextEdited(const std::string& text)
{
    m_inHandler = true;
    onWidgetValueChanged("text", kvon::Dom(text));
    textEdited.emit(true, text);
    m_inHandler = false;
}

void EditableText::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::EditableTextImpl* impl = getImpl();
    if (name == "text") {
        impl->setText(value.asString(), true);
    } else if (name == "displayvalue") {
        impl->setDisplayText(value.asString());
    } else if (name == "editable") {
        impl->setEditable(value.asBool(false));
    } else if (name == "regexStr") {
        impl->setValidationRegexStr(value[0].asString(), value[1].asBool(false));
    } else if (!_setToolTipValue(name, value)) {
        propertyNotImplemented(name);
    }
}

} // namespace kvon::uiplatform::controls
