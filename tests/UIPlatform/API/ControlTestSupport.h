#pragma once

// Shared by the control tests: a running UI service with a tooltip manager
// (TipTest), and helpers that put a control's Qt widget in an active window
// so that synthetic clicks and keys reach it as a user's would.

#include "TipTestSupport.h"

#include <UIPlatform/API/Widget.h>

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <QWidget>

#include <memory>

namespace oriv::test::controls {

// An active window in which `widget` sits beside a button that holds the
// focus, as a control sits in a panel: a click into the control is what
// gives it the focus. Destroying the window destroys the widget with it,
// as a panel's Qt parent does.
class ActiveHost {
public:
    explicit ActiveHost(QWidget* widget)
        : m_window(std::make_unique<QWidget>())
    {
        auto* layout = new QVBoxLayout(m_window.get());
        m_other = new QPushButton(QStringLiteral("other"), m_window.get());
        m_other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(m_other);
        layout->addWidget(widget);
        m_window->resize(500, 200);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        (void)QTest::qWaitForWindowActive(m_window.get(), oriv::test::hangTimeoutMs);
        m_other->setFocus();
    }
    QWidget* window() const { return m_window.get(); }
    QPushButton* other() const { return m_other; }
    void destroy() { m_window.reset(); }

private:
    std::unique_ptr<QWidget> m_window;
    QPushButton* m_other = nullptr;
};

template <typename T>
T* qtWidgetOf(const kvon::uiplatform::widget::Widget& control)
{
    return static_cast<T*>(control.getQWidget());
}

} // namespace oriv::test::controls
