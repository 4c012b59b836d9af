/*
 * Joins a titled date widget to the control. The date goes in as a Dom value, handed on without
 * being examined, and comes back as text through dateEdited. The remaining setters pass through
 * dateWidget(), and only the tooltip reports whether it was applied.
 */
#include <UIPlatform/API/impl/Widget/LabeledDateEditImpl.h>

#include <UIPlatform/API/Qt/LabeledDateEditQWidget.h>

namespace kvon {

using uiplatform::qt::LabeledDateEditQWidget;

LabeledDateEditImpl::LabeledDateEditImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : QtHostWidgetImpl(std::make_unique<LabeledDateEditQWidget>())
{
    // The given sheet wins; only an empty name is replaced by the default. The config sheet is
    // passed on as it is, empty or not.
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"LabeledDateEdit.qss") : styleSheet,
                          configStyleSheet);
    if (LabeledDateEditQWidget* widget = dateWidget())
        // The widget's signals end with it, and it never outlives this object.
        widget->dateEdited.connect([this](const std::string& date) { dateEdited.emit(true, date); });
}

LabeledDateEditImpl::~LabeledDateEditImpl()
{
    dateEdited.disconnect_all(true);
}

LabeledDateEditQWidget* LabeledDateEditImpl::dateWidget() const
{
    return static_cast<LabeledDateEditQWidget*>(getHostedQWidget());
}

void LabeledDateEditImpl::setDate(const kvon::Dom& date)
{
    if (auto* widget = dateWidget())
        widget->setDate(date);
}

void LabeledDateEditImpl::setDisplayFormat(const std::string& format)
{
    if (auto* widget = dateWidget())
        widget->setDisplayFormat(format);
}

void LabeledDateEditImpl::setEditable(bool editable)
{
    if (auto* widget = dateWidget())
        widget->setEditable(editable);
}

void LabeledDateEditImpl::setEnabled(bool enabled)
{
    if (auto* widget = dateWidget())
        widget->setEnabled(enabled);
}

void LabeledDateEditImpl::setTitle(const std::string& title)
{
    if (auto* widget = dateWidget())
        widget->setTitle(title);
}

bool LabeledDateEditImpl::setToolTip(const std::string& text)
{
    // The empty text is turned away before the widget is looked up, so it cannot be used to clear
    // a tooltip.
    if (text.empty())
        return false;
    auto* widget = dateWidget();
    // A missing widget also gives false; otherwise the result is that of _setToolTip. So false
    // does not tell the caller which of the cases occurred.
    return widget && _setToolTip(text, widget);
}

} // namespace kvon
