#pragma once

// Drives the modal windows of a test that triggers an action which asks
// for credentials.

#include <Studio/DataSources/LoginDialog.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace datasourcetest {

// Answers the modal windows as they come: each credentials prompt with the
// next password (none: Cancel), every message box with OK; notes each. A
// wait on a server (its progress window) is counted, and cancelled once
// `cancelWhen` says so.
struct ModalScript {
    explicit ModalScript(std::deque<std::optional<QString>> passwords)
        : answers(std::move(passwords))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
    }

    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
            if (progress != waitingOn) {
                waitingOn = progress;
                ++waits;
            }
            if (cancelWhen && cancelWhen())
                progress->findChild<QPushButton*>()->click();
            return;
        }
        if (!modal || modal == last || !modal->isVisible())
            return;
        last = modal;
        if (auto* login = qobject_cast<kvon::LoginDialog*>(modal)) {
            prompts << login->findChild<QLabel*>(QStringLiteral("labelDataSource"))->text() + QLatin1Char('/')
                           + login->findChild<QLineEdit*>(QStringLiteral("leUserName"))->text();
            const std::optional<QString> password = answers.empty() ? std::nullopt : answers.front();
            if (!answers.empty())
                answers.pop_front();
            if (password) {
                login->findChild<QLineEdit*>(QStringLiteral("lePassword"))->setText(*password);
                login->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
            } else {
                login->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            others << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
        // The same window may show again (a prompt after a refusal).
        QTimer::singleShot(0, [this] { last = nullptr; });
    }

    std::deque<std::optional<QString>> answers;
    QStringList prompts, boxes, others;
    std::function<bool()> cancelWhen;
    int waits = 0;
    QPointer<QWidget> last;
    QPointer<QProgressDialog> waitingOn;
    QTimer timer;
};

} // namespace datasourcetest
