#include <UIPlatform/Qt/QtUtils.h>

#include <QApplication>
#include <QMainWindow>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace kvon {

QMainWindow* QtUtils::GetMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    return nullptr;
}

void QtUtils::Restyle(QWidget* widget)
{
    if (!widget || !widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

bool QtUtils::SetStyleState(QWidget* widget, const char* name, bool value)
{
    const QVariant current = widget->property(name);
    if (current.isValid() && current.toBool() == value)
        return false;
    widget->setProperty(name, value);
    // Never set, the state read as false already.
    return current.isValid() || value;
}

bool QtUtils::SetStyleStates(QWidget* widget, std::initializer_list<std::pair<const char*, bool>> states)
{
    bool changed = false;
    for (const auto& [name, value] : states)
        changed |= SetStyleState(widget, name, value);
    if (changed)
        Restyle(widget);
    return changed;
}

} // namespace kvon
