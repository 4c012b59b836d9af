#pragma once

// Answers the modal dialogs and message boxes that a call opens, one step
// per window, in order: each step gets the window once it is the visible
// active modal widget of its type, and must close it. Another question
// (message box, dialog) is closed as a failure.

#include <gtest/gtest.h>

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace proposaltest {

class ModalSteps {
public:
    using Step = std::function<void(QWidget*)>;

    ModalSteps()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ~ModalSteps() { m_timer.stop(); }

    template <typename Window>
    void then(std::function<void(Window*)> step)
    {
        m_steps.push_back([step](QWidget* w) -> bool {
            auto* window = qobject_cast<Window*>(w);
            if (!window)
                return false;
            step(window);
            return true;
        });
    }

    // Steps still waiting for their window.
    size_t pending() const { return m_steps.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (!m_steps.empty() && m_steps.front()(modal)) {
            m_steps.pop_front();
            return;
        }
        // A question nobody answers would hang the test: close it. Windows
        // that close by themselves (progress) are left alone.
        if (!qobject_cast<QMessageBox*>(modal) && !dynamic_cast<kvon::StylizedDialog*>(modal))
            return;
        ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className();
        qobject_cast<QDialog*>(modal)->reject();
    }

    QTimer m_timer;
    std::deque<std::function<bool(QWidget*)>> m_steps;
};

} // namespace proposaltest
