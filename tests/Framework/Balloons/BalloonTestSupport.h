#pragma once

// Balloons and tooltip windows for the tests; their widgets are reached by
// the object names of the form, as style sheets reach them.

#include <Framework/Widgets/BalloonInfo.h>
#include <Framework/Widgets/ToolTipUI.h>

#include <QString>
#include <QWidget>

namespace balloontest {

template <typename T = QWidget>
T* part(const QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Shown in its window (not hidden itself nor by a hidden ancestor below it).
inline bool shownIn(const QWidget* window, const char* name)
{
    const QWidget* widget = part(window, name);
    return widget && widget->isVisibleTo(window);
}

class TestToolTip : public kvon::ToolTipUI {
public:
    TestToolTip(kvon::KvonView* view, int bar, QWidget* parent)
        : ToolTipUI(view, QString(), static_cast<kvon::BalloonInfo::ControlBar>(bar), parent)
    {
    }
    using ToolTipUI::setWindowStyle;
};

} // namespace balloontest
