#include <UIPlatform/API/impl/Widget/TextEditImpl.h>

#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>

namespace kvon {

TextEditImpl::TextEditImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::QElidePlainTextEdit>(nullptr, true))
{
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"TextEdit.qss") : styleSheet, configStyleSheet);
    uiplatform::qt::QElidePlainTextEdit* edit = textEdit();
    edit->setObjectName(QStringLiteral("m_textEdit"));
    // The editor's signal ends with it, and it never outlives this object.
    edit->editFinished.connect([this](bool accepted) {
        if (accepted)
            textChanged.emit(true, getText());
    });
}

TextEditImpl::~TextEditImpl()
{
    textChanged.disconnect_all(false);
}

uiplatform::qt::QElidePlainTextEdit* TextEditImpl::textEdit() const
{
    return static_cast<uiplatform::qt::QElidePlainTextEdit*>(getHostedQWidget());
}

void TextEditImpl::setText(const std::string& text)
{
    auto* edit = textEdit();
    const QString value = QString::fromStdString(text);
    if (edit && edit->text() != value)
        edit->setText(value);
}

void TextEditImpl::setEditable(bool editable)
{
    if (auto* edit = textEdit())
        edit->setEditable(editable);
}

void TextEditImpl::setEnabled(bool enabled)
{
    if (auto* edit = textEdit())
        edit->setEnabled(enabled);
}

void TextEditImpl::setPlaceholderText(const std::string& text)
{
    if (auto* edit = textEdit())
        edit->setPlaceholderText(QString::fromStdString(text));
}

std::string TextEditImpl::getText() const
{
    const auto* edit = textEdit();
    return edit ? edit->text().toStdString() : std::string();
}

} // namespace kvon
