/*
 * Declares the shared driver for action containers and its two concrete forms, which differ in the
 * class they match and in where they get an action's rectangle.
 */
#pragma once

#include <UIPlatform/Automation/QWidgetDriver.h>

class QAction;

namespace kvon::ui {

// Menus and menu bars: each action becomes an element below its container.
class QMenuDriverBase : public QWidgetDriver {
public:
    explicit QMenuDriverBase(const QtDriver* owner);

    Dom getUIElements(QWidget* widget, bool visibleOnly) const override;
    using QWidgetDriver::getUIElements;

protected:
    QWidget* getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const override;
    // The action's rectangle in the container's own coordinates; getUIElements shifts it to the
    // main window's origin. Implementations return an empty rectangle when the container is not
    // their class.
    virtual QRect actionGeometry(QObject* container, QAction* action) const = 0;
};

class QMenuDriver : public QMenuDriverBase {
public:
    explicit QMenuDriver(const QtDriver* owner);
    const char* className() const override;

protected:
    QRect actionGeometry(QObject* container, QAction* action) const override;
};

class QMenuBarDriver : public QMenuDriverBase {
public:
    explicit QMenuBarDriver(const QtDriver* owner);
    const char* className() const override;

protected:
    QRect actionGeometry(QObject* container, QAction* action) const override;
};

} // namespace kvon::ui
