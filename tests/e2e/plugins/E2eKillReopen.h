// What the end-to-end plug-ins that kill the program in an operation and
// open its model again share: the model opened by path and timed, and the
// UI platform's message boxes noted and answered. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Framework/KvonApplication.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace oriv::e2e {

// Every message box of the UI platform that shows: "message <title>: <text>", then OK.
inline void answerMessages(Flow& flow)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [&flow] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QLatin1String("ModalMessageBoxQWidget") || !top->isVisible())
                continue;
            auto* title = top->findChild<QLabel*>(QStringLiteral("m_Title"));
            auto* text = top->findChild<QLabel*>(QStringLiteral("m_Text"));
            auto* ok = top->findChild<QPushButton*>(QStringLiteral("m_pushButtonOK"));
            if (!title || !text || !ok)
                continue;
            flow.note(QStringLiteral("message %1: %2").arg(title->text(), text->text()));
            ok->click();
        }
    });
    timer->start(20);
}

// The flow's model opened by path; "opened <ms>" notes how long the open
// took. `interactive` opens as a user does, with its messages.
inline Step openTimedStep(Flow& flow, bool interactive)
{
    return {QStringLiteral("open the model"), [&flow, interactive] {
                QElapsedTimer clock;
                clock.start();
                if (!kvon::KvonApplication::Instance()->OpenDocument(flow.model, interactive, false, false, nullptr)) {
                    flow.finish(false, QStringLiteral("the model did not open"));
                    return true;
                }
                flow.note(QStringLiteral("opened %1").arg(clock.elapsed()));
                return true;
            }};
}

} // namespace oriv::e2e
