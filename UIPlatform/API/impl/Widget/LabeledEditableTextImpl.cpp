/*
 * Carries a labelled text row's settings and events between the control and the hosted widget.
 * Setters go down through rowWidget() and keep no copy; the row's signals are re-emitted by relays
 * made in the constructors. Which relays exist depends on the constructor: the public form makes
 * its own row and wires four signals, while the form for derived classes takes a ready row and
 * wires one.
 */
#include <UIPlatform/API/impl/Widget/LabeledEditableTextImpl.h>

#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>

namespace kvon {

using uiplatform::qt::LabeledEditableTextQWidget;

LabeledEditableTextImpl::LabeledEditableTextImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : QtHostWidgetImpl(std::make_unique<LabeledEditableTextQWidget>())
{
    // An empty name becomes the default sheet and any other name is used as given. The config
    // sheet has no default.
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"LabeledEditableText.qss") : styleSheet,
                          configStyleSheet);
    if (LabeledEditableTextQWidget* row = rowWidget()) {
        // The row's signals end with it, and it never outlives this object.
        row->textEdited.connect([this](const std::string& text) { textEdited.emit(true, text); });
        // Edits and changes are relayed separately, so a listener can follow one without the
        // other.
        row->textChanged.connect([this](const std::string& text) { textChanged.emit(true, text); });
        row->editIndicatorClicked.connect([this] { editIndicatorClicked.emit(true); });
        row->mousePressed.connect([this] { mousePressed.emit(true); });
    }
}

// Takes over a row built by a derived class. rowWidget() casts without a check, so the widget must
// really be a LabeledEditableTextQWidget or derive from it.
LabeledEditableTextImpl::LabeledEditableTextImpl(std::unique_ptr<QWidget> widget, const std::wstring& styleSheet,
                                                 const std::wstring& configStyleSheet)
    : QtHostWidgetImpl(std::move(widget))
{
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"LabeledEditableText.qss") : styleSheet,
                          configStyleSheet);
    // Only this signal is relayed here. A derived class that needs textEdited,
    // editIndicatorClicked or mousePressed has to connect them itself, or their listeners hear
    // nothing.
    if (LabeledEditableTextQWidget* row = rowWidget())
        row->textChanged.connect([this](const std::string& text) { textChanged.emit(true, text); });
}

LabeledEditableTextImpl::~LabeledEditableTextImpl()
{
    // All four signals are cleared whichever constructor ran; one that was never relayed may still
    // have listeners. This happens before the members and the base are destroyed.
    textEdited.disconnect_all(false);
    textChanged.disconnect_all(false);
    editIndicatorClicked.disconnect_all(false);
    mousePressed.disconnect_all(false);
}

LabeledEditableTextQWidget* LabeledEditableTextImpl::rowWidget() const
{
    // Valid for derived rows too, because the cast goes to their common base. Null passes through
    // for the callers to test.
    return static_cast<LabeledEditableTextQWidget*>(getHostedQWidget());
}

void LabeledEditableTextImpl::setTitle(const std::string& text)
{
    if (auto* row = rowWidget())
        row->setTitle(text);
}

void LabeledEditableTextImpl::setValue(const std::string& text, bool flag)
{
    // The flag is handed to the row untouched; its meaning is settled there.
    if (auto* row = rowWidget())
        row->setValue(text, flag);
}

void LabeledEditableTextImpl::setDisplayText(const std::string& text)
{
    if (auto* row = rowWidget())
        row->setDisplayText(text);
}

void LabeledEditableTextImpl::setPostfix(const std::string& text)
{
    if (auto* row = rowWidget())
        row->setPostfix(text);
}

void LabeledEditableTextImpl::setEditable(bool editable)
{
    if (auto* row = rowWidget())
        row->setEditable(editable);
}

void LabeledEditableTextImpl::setEnabled(bool enabled)
{
    if (auto* row = rowWidget())
        row->setEnabled(enabled);
}

void LabeledEditableTextImpl::setPlaceholderText(const std::string& text)
{
    if (auto* row = rowWidget())
        row->setPlaceholderText(text);
}

void LabeledEditableTextImpl::setEditAreaToolTip(const std::string& text)
{
    if (auto* row = rowWidget())
        row->setEditAreaToolTip(text);
}

void LabeledEditableTextImpl::setValueToolTip(const std::string& text)
{
    if (auto* row = rowWidget())
        row->setValueToolTip(text);
}

void LabeledEditableTextImpl::setValidator(int validator)
{
    if (auto* row = rowWidget())
        row->setValidator(validator);
}

void LabeledEditableTextImpl::setValidationRegexStr(const std::string& pattern, bool caseInsensitive)
{
    if (auto* row = rowWidget())
        row->setValidationRegexStr(pattern, caseInsensitive);
}

void LabeledEditableTextImpl::setQValidator(const QValidator* validator)
{
    // Only the pointer is passed on. This class neither keeps nor deletes the validator.
    if (auto* row = rowWidget())
        row->setQValidator(validator);
}

void LabeledEditableTextImpl::setEnableEditIndicator(bool enable)
{
    if (auto* row = rowWidget())
        row->setEnableEditIndicator(enable);
}

} // namespace kvon
