#include <UIPlatform/API/impl/Dialog/TextBoxQWidget.h>

#include <UIPlatform/API/impl/Dialog/StandardButton.h>
#include <UIPlatform/API/impl/Dialog/TextBoxEditControl.h>

#include <QKeySequence>
#include <QPushButton>

namespace kvon {

TextBoxQWidget::TextBoxQWidget(QWidget* parent, bool lightBox)
    // The dimming lasts to the end of the run, not to the first click.
    : MessageFormQWidget(parent, lightBox, "TextBoxWidget",
                         {uiplatform::StandardButton::Custom, uiplatform::StandardButton::OK,
                          uiplatform::StandardButton::Cancel},
                         false)
{
    m_edit = new TextBoxEditControl(this);
    addContent(m_edit);

    QPushButton* ok = form().m_pushButtonOK;
    QPushButton* cancel = form().m_pushButtonCancel;
    // Return in the field accepts the text also when OK is not shown (a
    // programmatic click works on a hidden button); a disabled OK refuses it.
    m_editConnections += m_edit->enterPressed.connect([ok] { ok->click(); });
    m_editConnections += m_edit->escapePressed.connect([cancel] { cancel->click(); });
    ok->setShortcut(QKeySequence(Qt::Key_Enter));
}

TextBoxQWidget::~TextBoxQWidget()
{
    signals::disconnect_all(m_editConnections, false);
}

TextBoxEditControl* TextBoxQWidget::editControl() const
{
    return m_edit.data();
}

void TextBoxQWidget::setText(const QString& text)
{
    if (!m_edit)
        return;
    m_edit->setMinimumSize(0, 0);
    m_edit->setText(text);
}

QString TextBoxQWidget::text() const
{
    return m_edit ? m_edit->text() : QString();
}

} // namespace kvon
