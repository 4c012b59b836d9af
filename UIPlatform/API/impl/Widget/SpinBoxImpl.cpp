#include <UIPlatform/API/impl/Widget/SpinBoxImpl.h>

namespace kvon {

SpinBoxImpl::SpinBoxImpl()
    : SpinBoxImplBase(L"SpinBox.qss")
{
}

SpinBoxImpl::~SpinBoxImpl() = default;

void SpinBoxImpl::setPrefix(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setPrefix(QString::fromStdString(text));
}

void SpinBoxImpl::setSuffix(const std::string& text)
{
    if (auto* widget = spinWidget())
        widget->setSuffix(QString::fromStdString(text));
}

} // namespace kvon
