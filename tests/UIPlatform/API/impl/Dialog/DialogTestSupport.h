#pragma once

// Shared by the dialog tests: a main window shown offscreen (the window the
// light box dims and the modal windows attach to), the light-box covers
// over it, and a watchdog that ends a modal run a test failed to end.

#include "common/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace oriv::test::dialogs {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // A main window left by another test would be taken for this one.
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->inherits("QMainWindow"));
        m_mainWindow = std::make_unique<QMainWindow>();
        m_mainWindow->setGeometry(100, 80, 800, 600);
        m_mainWindow->show();
    }

    void TearDown() override { m_mainWindow.reset(); }

    QMainWindow& mainWindow() const { return *m_mainWindow; }

    // What the window system does when a dialog closes; offscreen Qt leaves
    // its focus on the hidden window, so the next run would never activate.
    void reactivateMainWindow() const
    {
        m_mainWindow->activateWindow();
        ASSERT_TRUE(oriv::test::waitFor([this] { return QApplication::activeWindow() == m_mainWindow.get(); }));
    }

    // The light-box covers now over the main window.
    QList<QFrame*> covers() const { return m_mainWindow->findChildren<QFrame*>(QStringLiteral("LightBoxBackground")); }

    // Exactly one visible cover, a child over the main window's whole area.
    bool dimmedOnce() const
    {
        const QList<QFrame*> found = covers();
        return found.size() == 1 && found.front()->isVisible() && !found.front()->isWindow()
            && found.front()->geometry() == m_mainWindow->rect();
    }

private:
    std::unique_ptr<QMainWindow> m_mainWindow;
};

// Hides the window after a while, ending any modal run on it with 0, and
// reports that as a failure: no test stays blocked in a modal loop.
class ModalWatchdog {
public:
    explicit ModalWatchdog(QWidget* window, int milliseconds = oriv::test::hangTimeoutMs)
        : m_window(window)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the watchdog ended a modal run";
            if (m_window)
                m_window->hide();
        });
        m_timer.start(milliseconds);
    }

private:
    QPointer<QWidget> m_window;
    QTimer m_timer;
};

// Offscreen activates a window a moment after it shows; keys go to the
// active window's focus widget.
inline bool waitForActiveWindow(QWidget* window)
{
    return oriv::test::waitFor([window] { return QApplication::activeWindow() == window; });
}

// Sends a key to the focus widget of `window` once it is active.
inline void pressKey(QWidget* window, Qt::Key key)
{
    ASSERT_TRUE(waitForActiveWindow(window));
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, key);
}

template <typename Dialog>
QPushButton* dialogButton(const Dialog& dialog, const char* name)
{
    return dialog.getQWidget()->template findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace oriv::test::dialogs
