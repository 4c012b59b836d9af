/*
 * Finds out whether the active document counts as read-only, by the user's setting first and the
 * document second. Entering the edit session starts update; entering another run level withdraws
 * the answer.
 */
#include "ReadOnlyDocCheck.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>

#include <Oriv_Application/RunLevel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>

#include <QSettings>

#include <exception>
#include <future>

namespace kvon {

ReadOnlyDocCheck::~ReadOnlyDocCheck()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void ReadOnlyDocCheck::initImpl()
{
    m_connections.push_back(RunLevel::Entered.connect([this](RunLevelType level) {
        if (level == RunLevelEditSession)
            update();
        else
            setState(CheckState::Undetermined, true);
    }));
    // The check may be created with a document already open, when no signal for it is to come.
    update();
}

void ReadOnlyDocCheck::update()
{
    KvonApplication* app = KvonApplication::Instance();
    // Without a document the state stays as it was.
    if (!app || !app->ActiveDocument())
        return;
    setState(CheckState::Pending, false);
    QSettings* settings = app->UserSettings();
    // The setting decides alone: when it is on, the document is not asked.
    if (settings && settings->value(QStringLiteral("OpenModelsReadonly"), false).toBool()) {
        setState(CheckState::Passing, false);
        return;
    }
    // The main thread waits here, so the document stays as it is meanwhile.
    std::future<bool> answer = Tasks::Run(L"Update ReadOnlyCheck", [app] {
        KvonDocument* doc = app->ActiveDocument();
        return doc && doc->IsReadOnly();
    });
    try {
        // get waits for the task and rethrows what it threw, hence the try block around it.
        setState(answer.get() ? CheckState::Passing : CheckState::Failing, false);
    } catch (const std::exception& error) {
        // Runs inside document activation: a failure leaves the check
        // pending instead of breaking the activation.
        KVON_LOG(Log::Error, "read-only check of the active document failed: " << error.what());
    }
}

} // namespace kvon
