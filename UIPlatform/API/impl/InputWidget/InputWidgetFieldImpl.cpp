/*
 * Connects a field's Qt widget to the field object above it. Child widgets go into the inner
 * layout, validation markers become dynamic properties that the style sheet can select on, and the
 * widget's signals are emitted again one level up. Lock changes take two routes: those from the
 * widget are announced, and those from setLocked only update the button. The Qt widget is created
 * and deleted here.
 */
#include <UIPlatform/API/impl/InputWidget/InputWidgetFieldImpl.h>

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetFieldQWidget.h>

#include <QVariant>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace kvon {

InputWidgetFieldImpl::InputWidgetFieldImpl(const std::wstring& styleSheetFileName)
    : m_widget(new InputWidgetFieldQWidget())
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"inputwidget/InputWidgetField.qss")
                                                     : styleSheetFileName,
                          std::wstring());
    InputWidgetFieldQWidget* widget = fieldWidget();
    m_widgetSubscriptions += widget->lockToggled.connect([this](bool locked) { setLockState(locked, true); });
    m_widgetSubscriptions += widget->hintsRequested.connect([this] { hintsRequested.emit(true); });
    m_widgetSubscriptions += widget->returnPressed.connect([this](bool& handled) { returnPressed.emit(true, handled); });
}

InputWidgetFieldImpl::~InputWidgetFieldImpl()
{
    signals::disconnect_all(m_widgetSubscriptions, false);
    // The raw pointer is fetched before reset(), since fieldWidget() reads it from m_widget. The
    // signals are already disconnected, so deleting the widget cannot call back into this object
    // through them.
    InputWidgetFieldQWidget* widget = fieldWidget();
    m_widget.reset();
    delete widget;
}

InputWidgetFieldQWidget* InputWidgetFieldImpl::fieldWidget() const
{
    return static_cast<InputWidgetFieldQWidget*>(m_widget.obj());
}

QWidget* InputWidgetFieldImpl::getQWidget() const
{
    return fieldWidget();
}

QLayout* InputWidgetFieldImpl::getLayout() const
{
    InputWidgetFieldQWidget* widget = fieldWidget();
    return widget ? widget->childrenLayout() : nullptr;
}

void InputWidgetFieldImpl::onChildAdded(const WidgetPtr& child)
{
    // A child without a Qt widget is not laid out but is still reported to the base class. Stretch
    // 0 gives it no extra share of the width.
    if (InputWidgetFieldQWidget* widget = fieldWidget())
        if (child && child->getQWidget())
            widget->childrenLayout()->addWidget(child->getQWidget(), 0);
    ContainerWidgetImpl::onChildAdded(child);
}

void InputWidgetFieldImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void InputWidgetFieldImpl::onMarkerChanged(int marker)
{
    InputWidgetFieldQWidget* widget = fieldWidget();
    if (!widget)
        return;
    // Both properties are written on every call, so a change from 4 to 3 clears hasErrors while
    // setting hasWarnings, and any other marker clears both.
    const auto mark = [marker](QWidget* target) {
        target->setProperty("hasErrors", marker == 4);
        target->setProperty("hasWarnings", marker == 3);
    };
    mark(widget->statusBar());
    for (QWidget* inner : widget->content()->findChildren<QWidget*>())
        mark(inner);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the style has
    // to be applied again after the marks are set.
    polish();
}

void InputWidgetFieldImpl::setLockState(bool locked, bool notify)
{
    // With notify false this does nothing, which keeps a value set by code from being announced as
    // a user's toggle.
    if (notify)
        lockToggled.emit(true, locked);
}

void InputWidgetFieldImpl::setLockable(bool lockable)
{
    // Only the button's visibility changes; its checked state stays as it was.
    if (InputWidgetFieldQWidget* widget = fieldWidget())
        widget->lockButton()->setVisible(lockable);
}

void InputWidgetFieldImpl::setLocked(bool locked)
{
    InputWidgetFieldQWidget* widget = fieldWidget();
    // An unchanged state ends the call early, so the button is touched only for a real change.
    if (!widget || widget->lockButton()->isChecked() == locked)
        return;
    widget->lockButton()->setChecked(locked);
    setLockState(locked, false);
}

} // namespace kvon
