#include "WidgetWrapper.h"

#include <QWidget>

#include <memory>
#include <string>

namespace kvon {

WidgetWrapper::WidgetWrapper(QWidget* widget)
    : QtHostWidget(std::unique_ptr<QWidget>(widget), std::wstring(), std::string())
{
}

WidgetWrapper::~WidgetWrapper()
{
    releaseHostedQWidget();
}

} // namespace kvon
