#include <UIPlatform/API/impl/Dialog/MessageFormQWidget.h>

#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

MessageFormQWidget::MessageFormQWidget(QWidget* parent, bool lightBox, const char* formName,
                                       const int (&buttons)[3], bool releaseOnClick)
    : QWidget(parent)
    , m_form(std::make_unique<ModalDialogSupport::MessageForm>())
{
    if (lightBox)
        m_lightBox = std::make_unique<uiplatform::LightBoxBackground>();

    ModalDialogSupport::BuildMessageForm(*this, formName, formName, buttons, *m_form);
    setButtonsLeftAligned(false);

    ModalDialogSupport::ConnectButtons(*this, *m_form, buttonClicked);
    if (releaseOnClick)
        m_lightBoxRelease = buttonClicked.connect([this](int) { releaseLightBox(); });

    // Escape acts only while Cancel is shown; Return presses the button that
    // has the focus, OK at first.
    m_form->m_pushButtonCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_form->m_pushButtonOK->setFocus();
}

MessageFormQWidget::~MessageFormQWidget()
{
    m_lightBoxRelease.disconnect(false);
    buttonClicked.disconnect_all(false);
    m_lightBox.reset();
}

void MessageFormQWidget::addContent(QWidget* widget)
{
    if (widget)
        m_form->contentLayout->addWidget(widget);
}

void MessageFormQWidget::setTitle(const QString& title)
{
    m_form->m_Title->setText(title);
    m_form->m_Title->setVisible(!title.isEmpty());
}

void MessageFormQWidget::setButtonsLeftAligned(bool leftAligned)
{
    ModalDialogSupport::SetButtonRowAlignment(*m_form, leftAligned);
}

bool MessageFormQWidget::hasLightBox() const
{
    return m_lightBox != nullptr;
}

void MessageFormQWidget::releaseLightBox()
{
    m_lightBox.reset();
}

} // namespace kvon
