/*
 * Fixes the style sheet and forwards the settings of a spin box that carries a title. The base
 * supplies the hosted widget through spinWidget(), and each setter here drops its value when that
 * is null, so a setting made then is not remembered.
 */
#include <UIPlatform/API/impl/Widget/LabeledDoubleSpinBoxImpl.h>

namespace kvon {

LabeledDoubleSpinBoxImpl::LabeledDoubleSpinBoxImpl()
    : SpinBoxImplBase(L"LabeledSpinBox.qss")
{
}

LabeledDoubleSpinBoxImpl::~LabeledDoubleSpinBoxImpl() = default;

void LabeledDoubleSpinBoxImpl::setPrefix(const std::string& text)
{
    // Unlike the plain spin box, the titled widget takes standard strings, so nothing is converted
    // here.
    if (auto* widget = spinWidget())
        widget->setPrefix(text);
}

void LabeledDoubleSpinBoxImpl::setSuffix(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setSuffix(text);
}

void LabeledDoubleSpinBoxImpl::setTitle(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setTitle(text);
}

void LabeledDoubleSpinBoxImpl::setEnabled(bool enabled)
{
    if (auto* widget = spinWidget())
        widget->setEnabled(enabled);
}

void LabeledDoubleSpinBoxImpl::setEditable(bool editable)
{
    if (auto* widget = spinWidget())
        widget->setEditable(editable);
}

void LabeledDoubleSpinBoxImpl::setDecimals(int decimals)
{
    if (auto* widget = spinWidget())
        widget->setDecimals(decimals);
}

} // namespace kvon
