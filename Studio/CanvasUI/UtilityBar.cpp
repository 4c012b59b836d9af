#include "UtilityBar.h"

#include "UtilityBarImpl.h"

#include <Studio/StudioMainWindow.h>

#include <QWidget>

namespace kvon::uiplatform {

UtilityBar::UtilityBar(std::unique_ptr<QWidget> widget)
    : QtHostWidget(std::move(widget), std::wstring(), std::string())
{
}

UtilityBar::~UtilityBar()
{
    QWidget* widget = getHostedQWidget();
    releaseHostedQWidget();
    // Placed bars go with the central widget; one that never was goes here.
    if (widget && !widget->parent())
        delete widget;
}

std::shared_ptr<UtilityBar> UtilityBar::Create(widget::Widget* parent, StudioMainWindow* mainWindow)
{
    return std::make_shared<studio::UtilityBarImpl>(parent, mainWindow ? mainWindow->centralWidget() : nullptr);
}

std::string UtilityBar::getType() const
{
    return "UtilityBar";
}

void UtilityBar::setType(const std::string&)
{
}

void UtilityBar::setActiveDesignView(const std::string& name, const std::string& iconName)
{
    setActiveDesignViewName(name);
    setActiveDesignViewIcon(iconName);
}

} // namespace kvon::uiplatform
