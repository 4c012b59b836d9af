#include <UIPlatform/API/impl/Dialog/MessageBoxQWidget.h>

#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>
#include <UIPlatform/API/impl/Dialog/MessageBoxLabel.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

MessageBoxQWidget::MessageBoxQWidget(QWidget* parent, bool lightBox)
    : QWidget(parent)
    , m_form(std::make_unique<ModalDialogSupport::MessageForm>())
{
    using uiplatform::StandardButton;
    if (lightBox)
        m_lightBox = std::make_unique<uiplatform::LightBoxBackground>();

    ModalDialogSupport::BuildMessageForm(
        *this, "MessageBoxWidget", "MessageBoxWidget",
        {StandardButton::Custom, StandardButton::OK, StandardButton::Cancel}, *m_form);
    m_label = new MessageBoxLabel(this, m_form->m_frameInner);
    m_form->contentLayout->addWidget(m_label);
    setButtonsLeftAligned(false);

    connect(m_form->m_pushButtonOK, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::OK)); });
    connect(m_form->m_pushButtonCancel, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::Cancel)); });
    connect(m_form->m_pushButtonCustom, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::Custom)); });
    m_lightBoxRelease = buttonClicked.connect([this](int) { releaseLightBox(); });

    // Escape acts only while Cancel is shown; Return presses the button that
    // has the focus, OK at first.
    m_form->m_pushButtonCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_form->m_pushButtonOK->setFocus();
}

MessageBoxQWidget::~MessageBoxQWidget()
{
    m_lightBoxRelease.disconnect(false);
    buttonClicked.disconnect_all(false);
    m_lightBox.reset();
}

MessageBoxLabel* MessageBoxQWidget::label() const
{
    return m_label.data();
}

void MessageBoxQWidget::setText(const QString& text)
{
    if (!m_label)
        return;
    m_label->setWordWrap(false);
    m_label->setMinimumSize(0, 0);
    m_label->setText(text);
}

void MessageBoxQWidget::setTitle(const QString& title)
{
    m_form->m_Title->setText(title);
    m_form->m_Title->setVisible(!title.isEmpty());
}

void MessageBoxQWidget::setButtonsLeftAligned(bool leftAligned)
{
    ModalDialogSupport::SetButtonRowAlignment(m_form->leftSpacer, m_form->rightSpacer, m_form->m_horizontalLayout,
                                              leftAligned);
}

void MessageBoxQWidget::setRichText(bool richText)
{
    if (m_label)
        ModalDialogSupport::SetRichText(*m_label, richText);
}

bool MessageBoxQWidget::hasLightBox() const
{
    return m_lightBox != nullptr;
}

void MessageBoxQWidget::releaseLightBox()
{
    m_lightBox.reset();
}

} // namespace kvon
