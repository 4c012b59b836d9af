#include <UIPlatform/Qt/QtUtils.h>

#include <QApplication>
#include <QMainWindow>

namespace kvon {

QMainWindow* QtUtils::GetMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    return nullptr;
}

} // namespace kvon
