/*
 * Fixes the style sheet and forwards the settings that the shared spin box base leaves to its
 * subclasses. Each setter looks the widget up first and drops the value when there is none.
 */
#include <UIPlatform/API/impl/Widget/DoubleSpinBoxImpl.h>

namespace kvon {

DoubleSpinBoxImpl::DoubleSpinBoxImpl()
    : SpinBoxImplBase(L"SpinBox.qss")
{
}

DoubleSpinBoxImpl::~DoubleSpinBoxImpl() = default;

void DoubleSpinBoxImpl::setPrefix(const std::string& text)
{
    // This widget takes Qt strings, so the UTF-8 text is converted here.
    if (auto* widget = spinWidget())
        widget->setPrefix(QString::fromStdString(text));
}

void DoubleSpinBoxImpl::setSuffix(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setSuffix(QString::fromStdString(text));
}

void DoubleSpinBoxImpl::setDecimals(int decimals)
{
    if (auto* widget = spinWidget())
        widget->setDecimals(decimals);
}

} // namespace kvon
