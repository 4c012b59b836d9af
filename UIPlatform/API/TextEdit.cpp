#include <UIPlatform/API/TextEdit.h>

#include <UIPlatform/API/impl/Widget/TextEditImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_textEditSampleRegistered =
    widget::Widget::RegisterClassName(typeid(TextEdit), &TextEdit::CreateSample);

} // namespace

TextEdit::TextEdit(const std::string& value, bool editable, const std::string& name, const std::wstring& styleSheet,
                   const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::TextEditImpl>(styleSheet, configStyleSheet))
{
    initProps(value, editable, name);
}

TextEdit::TextEdit(std::unique_ptr<kvon::WidgetImpl> impl, const std::string& value, bool editable,
                   const std::string& name, const std::wstring&, const std::wstring&)
    : Widget(std::move(impl))
{
    initProps(value, editable, name);
}

TextEdit::~TextEdit()
{
    if (kvon::TextEditImpl* impl = textImpl())
        impl->textChanged.disconnect_all(true);
}

void TextEdit::initProps(const std::string& value, bool editable, const std::string& name)
{
    createProperty("value", kvon::Dom(value), Property::ReadWrite);
    createProperty("editable", kvon::Dom(editable), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("placeholdertext", Property::ReadWrite);
    // The implementation lives as long as this control.
    if (kvon::TextEditImpl* impl = textImpl())
        impl->textChanged.connect([this](const std::string& text) { onTextChanged(text); });
    setName(name);
}

kvon::TextEditImpl* TextEdit::textImpl() const
{
    return dynamic_cast<kvon::TextEditImpl*>(Widget::getImpl());
}

widget::Widget* TextEdit::CreateSample()
{
    return new TextEdit("Along the river the road climbs gently towards the old bridge, where the valley narrows and "
                        "the embankment gives way to a stone wall. Beyond it, the new junction joins the ring road, "
                        "and a footpath follows the water to the harbour.",
                        true, "sample");
}

std::string TextEdit::getType() const
{
    return "TextEdit";
}

std::shared_ptr<TextEdit::Property> TextEdit::value() const { return getProperty("value"); }
std::shared_ptr<TextEdit::Property> TextEdit::editable() const { return getProperty("editable"); }
std::shared_ptr<TextEdit::Property> TextEdit::enabled() const { return getProperty("enabled"); }
std::shared_ptr<TextEdit::Property> TextEdit::placeholderText() const { return getProperty("placeholdertext"); }

std::string TextEdit::getValue() const { return getPropertyValue("value").asString(); }
std::string TextEdit::getPlaceholderText() const { return getPropertyValue("placeholdertext").asString(); }
bool TextEdit::getEditable() const { return getPropertyValue("editable").asBool(false); }
bool TextEdit::getEnabled() const { return getPropertyValue("enabled").asBool(false); }
bool TextEdit::setValue(const std::string& value) { return setPropertyValue("value", kvon::Dom(value)); }
bool TextEdit::setEditable(bool editable) { return setPropertyValue("editable", kvon::Dom(editable)); }
bool TextEdit::setPlaceholderText(const std::string& text)
{
    return setPropertyValue("placeholdertext", kvon::Dom(text));
}
void TextEdit::setEnabled(bool enabled) { setPropertyValue("enabled", kvon::Dom(enabled)); }

void TextEdit::onTextChanged(const std::string& text)
{
    if (m_reporting)
        return;
    m_reporting = true;
    onWidgetValueChanged("value", kvon::Dom(text));
    m_reporting = false;
}

void TextEdit::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::TextEditImpl* impl = textImpl();
    if (!impl) {
        _setToolTipValue(name, value);
        return;
    }
    if (name == "value")
        impl->setText(value.asString());
    else if (name == "editable")
        impl->setEditable(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (name == "placeholdertext") {
        if (!value.isNull())
            impl->setPlaceholderText(value.asString());
    } else if (name == "tag") {
    } else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
