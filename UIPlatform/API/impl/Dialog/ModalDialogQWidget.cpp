/*
 * Fills the shared message form with a text label and passes later text changes on to it.
 */
#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>

#include <UIPlatform/API/impl/Dialog/ModalDialogLabel.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

namespace kvon {

ModalDialogQWidget::ModalDialogQWidget(QWidget* parent, bool lightBox)
    : MessageFormQWidget(parent, lightBox, "ModalDialogWidget",
                         {uiplatform::StandardButton::Cancel, uiplatform::StandardButton::Custom,
                          uiplatform::StandardButton::OK},
                         true)
{
    m_label = new ModalDialogLabel(this);
    // Added during construction, so the text stands before any widget that addItem appends.
    addContent(m_label);
}

ModalDialogQWidget::~ModalDialogQWidget() = default;

ModalDialogLabel* ModalDialogQWidget::label() const
{
    return m_label.data();
}

void ModalDialogQWidget::addItem(QWidget* widget)
{
    addContent(widget);
}

void ModalDialogQWidget::setText(const QString& text)
{
    // m_label is a QPointer: it turns null once the label is deleted, and the call then does
    // nothing.
    if (m_label)
        ModalDialogSupport::SetMessageText(*m_label, text);
}

void ModalDialogQWidget::setRichText(bool richText)
{
    if (m_label)
        ModalDialogSupport::SetRichText(*m_label, richText);
}

} // namespace kvon
