/*
 * Connects a hosted editable text widget to the control. Text and editing rules go down to the
 * widget through editableTextWidget(), and a commit comes back through the relay made in the
 * constructor. Nothing is stored here, so the widget holds the only copy of the text.
 */
#include <UIPlatform/API/impl/Widget/EditableTextImpl.h>

#include <UIPlatform/API/Qt/EditableTextQWidget.h>

namespace kvon {

EditableTextImpl::EditableTextImpl()
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::EditableTextQWidget>())
{
    setStyleSheetFileName(L"EditableText.qss", std::wstring());
    if (auto* widget = editableTextWidget())
        // The widget's signals end with it, and it never outlives this object.
        widget->textCommitted.connect([this](const std::string& text) { textCommitted.emit(true, text); });
}

EditableTextImpl::~EditableTextImpl()
{
    // Listeners are dropped while the signal is still whole, before the members and then the base
    // are torn down.
    textCommitted.disconnect_all(false);
}

uiplatform::qt::EditableTextQWidget* EditableTextImpl::editableTextWidget() const
{
    // The cast is unchecked and relies on the constructor hosting exactly this type. A null
    // pointer stays null, which the setters test for.
    return static_cast<uiplatform::qt::EditableTextQWidget*>(getHostedQWidget());
}

void EditableTextImpl::setText(const std::string& text, bool flag)
{
    if (auto* widget = editableTextWidget())
        widget->setEditableText(text, flag);
}

void EditableTextImpl::setDisplayText(const std::string& text)
{
    if (auto* widget = editableTextWidget())
        widget->setDisplayText(text);
}

void EditableTextImpl::setEditable(bool editable)
{
    if (auto* widget = editableTextWidget())
        widget->setEditable(editable);
}

void EditableTextImpl::setValidationRegexStr(const std::string& pattern, bool caseInsensitive)
{
    if (auto* widget = editableTextWidget())
        widget->setValidationRegexStr(pattern, caseInsensitive);
}

} // namespace kvon
