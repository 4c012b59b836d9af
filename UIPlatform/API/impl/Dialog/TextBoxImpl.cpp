#include <UIPlatform/API/impl/Dialog/TextBoxImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>
#include <UIPlatform/API/impl/Dialog/TextBoxQWidget.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

TextBoxImpl::TextBoxImpl(const std::string& text, int buttons, bool lightBox)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_panel(new PanelQWidget(true))
    , m_widget(new TextBoxQWidget(nullptr, lightBox))
{
    // The user may drag the text box; the panel's close button is not wired
    // to a result (enabled by a caller, it ends the run with 0).
    ModalDialogSupport::SetUpPanel(*m_panel, "ModalTextBoxQWidget", true);
    m_panel->getChildrenVerticalLayout()->addWidget(m_widget);
    m_okSubscription = m_widget->buttonClicked.connect([this](int button) {
        if (button == uiplatform::StandardButton::OK)
            textAccepted.emit(true);
    });
    setText(text);

    const ModalDialogSupport::MessageForm& form = m_widget->form();
    form.m_pushButtonOK->setVisible((buttons & uiplatform::StandardButton::OK) != 0);
    form.m_pushButtonCancel->setVisible((buttons & uiplatform::StandardButton::Cancel) != 0);
    form.m_pushButtonCustom->setVisible((buttons & uiplatform::StandardButton::Custom) != 0);
    setStyleSheetFileName(L"ModalTextBox.qss", std::wstring());
}

TextBoxImpl::~TextBoxImpl()
{
    m_okSubscription.disconnect(false);
    textAccepted.disconnect_all(false);
    delete m_widget.data();
    delete m_panel.data();
}

QWidget* TextBoxImpl::getQWidget() const
{
    return m_panel.data();
}

PanelQWidget* TextBoxImpl::panel() const
{
    return m_panel.data();
}

TextBoxQWidget* TextBoxImpl::widget() const
{
    return m_widget.data();
}

std::string TextBoxImpl::currentText() const
{
    return m_widget ? m_widget->text().toStdString() : std::string();
}

void TextBoxImpl::show()
{
    if (!m_panel || !m_widget)
        return;
    m_result = ModalDialogSupport::Run(*m_panel, m_widget->buttonClicked);
    if (m_widget)
        m_widget->releaseLightBox();
}

void TextBoxImpl::setText(const std::string& text)
{
    if (m_widget)
        m_widget->setText(QString::fromStdString(text));
}

void TextBoxImpl::setTitle(const std::string& title)
{
    if (m_widget)
        m_widget->setTitle(QString::fromStdString(title));
}

void TextBoxImpl::setButtonsLeftAligned(bool leftAligned)
{
    if (m_widget)
        m_widget->setButtonsLeftAligned(leftAligned);
}

void TextBoxImpl::setButtonText(int buttons, const std::string& text)
{
    if (!m_widget)
        return;
    const ModalDialogSupport::MessageForm& form = m_widget->form();
    const QString caption = QString::fromStdString(text);
    ModalDialogSupport::ForEachButton(buttons, form.m_pushButtonOK, form.m_pushButtonCancel, form.m_pushButtonCustom,
                                      [&caption](QPushButton& button) { button.setText(caption); });
}

void TextBoxImpl::setButtonToolTip(int buttons, const std::string& toolTip)
{
    if (!m_widget)
        return;
    const ModalDialogSupport::MessageForm& form = m_widget->form();
    const QString tip = QString::fromStdString(toolTip);
    ModalDialogSupport::ForEachButton(buttons, form.m_pushButtonOK, form.m_pushButtonCancel, form.m_pushButtonCustom,
                                      [&tip](QPushButton& button) { button.setToolTip(tip); });
}

void TextBoxImpl::enableCloseButton(bool enable)
{
    if (m_panel)
        m_panel->enableCloseButton(enable);
}

bool TextBoxImpl::isCloseButtonEnabled() const
{
    return m_panel && m_panel->isCloseButtonEnabled();
}

} // namespace kvon
