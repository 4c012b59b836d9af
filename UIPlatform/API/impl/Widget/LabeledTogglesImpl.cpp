#include <UIPlatform/API/impl/Widget/LabeledTogglesImpl.h>

#include <UIPlatform/API/Qt/LabeledTogglesQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

namespace kvon {

LabeledTogglesImpl::LabeledTogglesImpl(bool headerLine, const std::wstring& styleSheet)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_widget(new LabeledTogglesQWidget())
    , m_headerLine(headerLine)
{
    std::wstring sheet = styleSheet;
    if (sheet.empty())
        sheet = headerLine ? L"HeaderLabeledToggles.qss" : L"LabeledToggles.qss";
    setStyleSheetFileName(sheet, std::wstring());
    if (headerLine) {
        m_widget->optionOne()->setCheckable(false);
        m_widget->optionTwo()->setCheckable(false);
    } else {
        // The row's signals end with it, and it never outlives this object.
        m_widget->optionOneToggled.connect([this](bool checked) { optionOneToggled.emit(true, checked); });
        m_widget->optionTwoToggled.connect([this](bool checked) { optionTwoToggled.emit(true, checked); });
    }
}

LabeledTogglesImpl::~LabeledTogglesImpl()
{
    delete m_widget.data();
    optionOneToggled.disconnect_all(true);
    optionTwoToggled.disconnect_all(true);
}

QWidget* LabeledTogglesImpl::getQWidget() const
{
    return m_widget.data();
}

void LabeledTogglesImpl::setName(const std::string& name)
{
    if (m_widget)
        m_widget->nameLabel()->setText(QString::fromStdString(name));
}

std::string LabeledTogglesImpl::getName() const
{
    return m_widget ? m_widget->nameLabel()->text().toStdString() : std::string();
}

void LabeledTogglesImpl::setNameTooltip(const std::string& tooltip)
{
    if (m_widget)
        m_widget->nameLabel()->setTooltip(QString::fromStdString(tooltip));
}

void LabeledTogglesImpl::setHeaderNames(const std::string& name, const std::string& optionOne,
                                        const std::string& optionTwo)
{
    if (!m_headerLine || !m_widget)
        return;
    if (!name.empty())
        m_widget->nameLabel()->setText(QString::fromStdString(name));
    m_widget->optionOne()->setText(QString::fromStdString(optionOne));
    m_widget->optionTwo()->setText(QString::fromStdString(optionTwo));
}

void LabeledTogglesImpl::setOptionOneChecked(bool checked)
{
    if (m_widget)
        m_widget->optionOne()->setChecked(checked);
}

void LabeledTogglesImpl::setOptionTwoChecked(bool checked)
{
    if (m_widget)
        m_widget->optionTwo()->setChecked(checked);
}

} // namespace kvon
