#include <UIPlatform/API/impl/Widget/LabeledSpinBoxImpl.h>

namespace kvon {

LabeledSpinBoxImpl::LabeledSpinBoxImpl()
    : SpinBoxImplBase(L"LabeledSpinBox.qss")
{
}

LabeledSpinBoxImpl::~LabeledSpinBoxImpl() = default;

void LabeledSpinBoxImpl::setPrefix(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setPrefix(text);
}

void LabeledSpinBoxImpl::setSuffix(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setSuffix(text);
}

void LabeledSpinBoxImpl::setTitle(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setTitle(text);
}

void LabeledSpinBoxImpl::setEnabled(bool enabled)
{
    if (auto* widget = spinWidget())
        widget->setEnabled(enabled);
}

void LabeledSpinBoxImpl::setEditable(bool editable)
{
    if (auto* widget = spinWidget()) {
        widget->setEditable(editable);
        // The title's "editable" rules apply at once.
        applyStyle();
    }
}

} // namespace kvon
