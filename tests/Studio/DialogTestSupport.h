#pragma once

// Helpers of the model dialog tests: a watcher that answers modal windows
// as they open, and the shipped road design standards in the test's
// resource folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace dialogtest {

// Hands each new modal window other than `skip` to `act` once it shows;
// stops looking when it goes out of scope.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> act, QWidget* skip = nullptr)
        : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, skip] {
            QWidget* modal = QApplication::activeModalWidget();
            // Marked rather than remembered: a new box may reuse a closed one's address.
            if (modal && modal != skip && !modal->property("dialogtest.seen").toBool()) {
                modal->setProperty("dialogtest.seen", true);
                ++seen;
                m_act(modal);
            }
        });
        m_timer.start();
    }
    int seen = 0;

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
};

// Copies the shipped standards into "<resources>/Standards".
inline void copyShippedStandards(const QString& resourceDataPath)
{
    const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards"));
    const QDir target(resourceDataPath + QStringLiteral("/Standards"));
    ASSERT_TRUE(target.mkpath(QStringLiteral(".")));
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), target.filePath(name)));
}

// The dialog's child of that name; a failure when there is none.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

} // namespace dialogtest
