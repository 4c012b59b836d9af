#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>

#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogLabel.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

ModalDialogQWidget::ModalDialogQWidget(QWidget* parent, bool lightBox)
    : QWidget(parent)
    , m_form(std::make_unique<ModalDialogSupport::MessageForm>())
{
    using uiplatform::StandardButton;
    if (lightBox)
        m_lightBox = std::make_unique<uiplatform::LightBoxBackground>();

    ModalDialogSupport::BuildMessageForm(
        *this, "ModalDialogWidget", "ModalDialogWidget",
        {StandardButton::Cancel, StandardButton::Custom, StandardButton::OK}, *m_form);
    m_label = new ModalDialogLabel(this);
    m_form->contentLayout->addWidget(m_label);
    setButtonsLeftAligned(false);

    connect(m_form->m_pushButtonOK, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::OK)); });
    connect(m_form->m_pushButtonCancel, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::Cancel)); });
    connect(m_form->m_pushButtonCustom, &QPushButton::clicked, this,
            [this] { buttonClicked.emit(true, int(StandardButton::Custom)); });
    m_lightBoxRelease = buttonClicked.connect([this](int) { releaseLightBox(); });

    m_form->m_pushButtonCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_form->m_pushButtonOK->setFocus();
}

ModalDialogQWidget::~ModalDialogQWidget()
{
    m_lightBoxRelease.disconnect(false);
    buttonClicked.disconnect_all(false);
    m_lightBox.reset();
}

ModalDialogLabel* ModalDialogQWidget::label() const
{
    return m_label.data();
}

void ModalDialogQWidget::addItem(QWidget* widget)
{
    if (widget)
        m_form->contentLayout->addWidget(widget);
}

void ModalDialogQWidget::setText(const QString& text)
{
    if (!m_label)
        return;
    m_label->setWordWrap(false);
    m_label->setMinimumSize(0, 0);
    m_label->setText(text);
}

void ModalDialogQWidget::setTitle(const QString& title)
{
    m_form->m_Title->setText(title);
    m_form->m_Title->setVisible(!title.isEmpty());
}

void ModalDialogQWidget::setButtonsLeftAligned(bool leftAligned)
{
    ModalDialogSupport::SetButtonRowAlignment(m_form->leftSpacer, m_form->rightSpacer, m_form->m_horizontalLayout,
                                              leftAligned);
}

void ModalDialogQWidget::setRichText(bool richText)
{
    if (m_label)
        ModalDialogSupport::SetRichText(*m_label, richText);
}

bool ModalDialogQWidget::hasLightBox() const
{
    return m_lightBox != nullptr;
}

void ModalDialogQWidget::releaseLightBox()
{
    m_lightBox.reset();
}

} // namespace kvon
