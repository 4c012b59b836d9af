#include <UIPlatform/API/impl/Dialog/TextBoxQWidget.h>

#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>
#include <UIPlatform/API/impl/Dialog/TextBoxEditControl.h>

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

TextBoxQWidget::TextBoxQWidget(QWidget* parent, bool lightBox)
    : QWidget(parent)
    , m_form(std::make_unique<ModalDialogSupport::MessageForm>())
{
    using uiplatform::StandardButton;
    if (lightBox)
        m_lightBox = std::make_unique<uiplatform::LightBoxBackground>();

    ModalDialogSupport::BuildMessageForm(*this, "TextBoxWidget", "TextBoxWidget",
                                         {StandardButton::Custom, StandardButton::OK, StandardButton::Cancel},
                                         *m_form);
    m_edit = new TextBoxEditControl(this);
    m_form->contentLayout->addWidget(m_edit);
    setButtonsLeftAligned(false);

    QPushButton* ok = m_form->m_pushButtonOK;
    QPushButton* cancel = m_form->m_pushButtonCancel;
    connect(ok, &QPushButton::clicked, this, [this] { buttonClicked.emit(true, int(StandardButton::OK)); });
    connect(cancel, &QPushButton::clicked, this, [this] { buttonClicked.emit(true, int(StandardButton::Cancel)); });
    connect(m_form->m_pushButtonCustom, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::Custom)); });

    // Return takes the text only where the user could press OK: a box shown
    // without OK (or with OK disabled) is not accepted from the keyboard.
    m_editConnections += m_edit->enterPressed.connect([ok] {
        if (!ok->isHidden() && ok->isEnabled())
            ok->click();
    });
    m_editConnections += m_edit->escapePressed.connect([cancel] { cancel->click(); });

    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    ok->setShortcut(QKeySequence(Qt::Key_Enter));
    ok->setFocus();
}

TextBoxQWidget::~TextBoxQWidget()
{
    signals::disconnect_all(m_editConnections, false);
    buttonClicked.disconnect_all(false);
    m_lightBox.reset();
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

void TextBoxQWidget::setTitle(const QString& title)
{
    m_form->m_Title->setText(title);
    m_form->m_Title->setVisible(!title.isEmpty());
}

void TextBoxQWidget::setButtonsLeftAligned(bool leftAligned)
{
    ModalDialogSupport::SetButtonRowAlignment(m_form->leftSpacer, m_form->rightSpacer, m_form->m_horizontalLayout,
                                              leftAligned);
}

bool TextBoxQWidget::hasLightBox() const
{
    return m_lightBox != nullptr;
}

void TextBoxQWidget::releaseLightBox()
{
    m_lightBox.reset();
}

} // namespace kvon
