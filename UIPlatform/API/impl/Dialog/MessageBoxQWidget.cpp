#include <UIPlatform/API/impl/Dialog/MessageBoxQWidget.h>

#include <UIPlatform/API/impl/Dialog/MessageBoxLabel.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

namespace kvon {

MessageBoxQWidget::MessageBoxQWidget(QWidget* parent, bool lightBox)
    : MessageFormQWidget(parent, lightBox, "MessageBoxWidget",
                         {uiplatform::StandardButton::Custom, uiplatform::StandardButton::OK,
                          uiplatform::StandardButton::Cancel},
                         true)
{
    m_label = new MessageBoxLabel(this, form().m_frameInner);
    addContent(m_label);
}

MessageBoxQWidget::~MessageBoxQWidget() = default;

MessageBoxLabel* MessageBoxQWidget::label() const
{
    return m_label.data();
}

void MessageBoxQWidget::setText(const QString& text)
{
    if (m_label)
        ModalDialogSupport::SetMessageText(*m_label, text);
}

void MessageBoxQWidget::setRichText(bool richText)
{
    if (m_label)
        ModalDialogSupport::SetRichText(*m_label, richText);
}

} // namespace kvon
