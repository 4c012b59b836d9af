#include <UIPlatform/API/impl/InputWidget/InputWidgetImpl.h>

#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetFieldQWidget.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetQWidget.h>

#include <QVariant>
#include <QLayout>
#include <QPointer>
#include <QWidgetAction>

namespace kvon {

namespace {
// Puts a field's widget in the tool bar without handing it over: the field
// owns its widget, so the action only borrows and gives it back.
class InputWidgetImplFieldAction : public QWidgetAction {
public:
    InputWidgetImplFieldAction(QWidget* field, QObject* parent)
        : QWidgetAction(parent)
        , m_field(field)
    {
    }

    QWidget* field() const { return m_field.data(); }

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        if (!m_field)
            return nullptr;
        m_field->setParent(parent);
        return m_field.data();
    }

    void deleteWidget(QWidget* widget) override
    {
        widget->hide();
        widget->setParent(nullptr);
    }

private:
    QPointer<QWidget> m_field;
};
} // namespace

InputWidgetImpl::InputWidgetImpl(const std::wstring& styleSheetFileName)
    : m_window(new InputWidgetQWidget(uiplatform::qt::UIPlatformQWindow::FindToplevelWidget(nullptr)))
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"inputwidget/InputWidget.qss")
                                                     : styleSheetFileName,
                          std::wstring());
    m_activation = window()->activeWindowChanged.connect([this](bool active) { activeWindowChanged.emit(true, active); });
}

InputWidgetImpl::~InputWidgetImpl()
{
    m_activation.disconnect(false);
    InputWidgetQWidget* widget = window();
    m_window.reset();
    if (widget)
        for (QAction* action : widget->actions())
            if (dynamic_cast<InputWidgetImplFieldAction*>(action)) {
                widget->removeAction(action);
                delete action;
            }
    delete widget;
}

InputWidgetQWidget* InputWidgetImpl::window() const
{
    return static_cast<InputWidgetQWidget*>(m_window.obj());
}

QWidget* InputWidgetImpl::getQWidget() const
{
    return window();
}

QLayout* InputWidgetImpl::getLayout() const
{
    InputWidgetQWidget* widget = window();
    return widget ? widget->layout() : nullptr;
}

void InputWidgetImpl::onChildAdded(const WidgetPtr& child)
{
    if (InputWidgetQWidget* widget = window())
        if (child && child->getQWidget())
            widget->addAction(new InputWidgetImplFieldAction(child->getQWidget(), widget));
    ContainerWidgetImpl::onChildAdded(child);
}

void InputWidgetImpl::onChildRemoved(const WidgetPtr& child)
{
    InputWidgetQWidget* widget = window();
    QWidget* field = child ? child->getQWidget() : nullptr;
    if (widget && field)
        for (QAction* action : widget->actions()) {
            auto* fieldAction = dynamic_cast<InputWidgetImplFieldAction*>(action);
            if (fieldAction && fieldAction->field() == field) {
                widget->removeAction(action);
                delete action;
                break;
            }
        }
    ContainerWidgetImpl::onChildRemoved(child);
}

void InputWidgetImpl::onChildLayoutChanged()
{
    ContainerWidgetImpl::onChildLayoutChanged();
    resizeToMinimum();
}

void InputWidgetImpl::setWindowVisible(bool visible)
{
    if (InputWidgetQWidget* widget = window())
        widget->QToolBar::setVisible(visible);
}

void InputWidgetImpl::setAvoidMovedOverCursor(bool avoid)
{
    if (InputWidgetQWidget* widget = window())
        widget->avoidMovedOverCursor = avoid;
}

void InputWidgetImpl::updateUI()
{
    QLayout* layout = getLayout();
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i)
        if (auto* field = qobject_cast<InputWidgetFieldQWidget*>(layout->itemAt(i)->widget()))
            field->setProperty("isIndexPair", i % 2 == 0);
    polish();
}

} // namespace kvon
