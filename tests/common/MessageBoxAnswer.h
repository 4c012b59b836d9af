#pragma once

// Answers the next modal box with its push button of the given object name
// (for the library's message box "m_pushButtonOK" or "m_pushButtonCancel")
// and keeps the label texts and button texts it showed.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace oriv::test {

class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(const char* button) : m_button(QLatin1String(button))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible() || !window->isModal())
                    continue;
                auto* push = window->findChild<QPushButton*>(m_button);
                if (!push)
                    continue;
                for (QLabel* label : window->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        m_texts << label->text();
                for (QPushButton* other : window->findChildren<QPushButton*>())
                    m_buttons << other->text();
                m_timer.stop();
                push->click();
                return;
            }
        });
        m_timer.start();
    }
    bool answered() const { return !m_timer.isActive(); }
    const QStringList& texts() const { return m_texts; }
    const QStringList& buttons() const { return m_buttons; }

private:
    QString m_button;
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_buttons;
};

} // namespace oriv::test
