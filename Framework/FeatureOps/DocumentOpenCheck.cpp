/*
 * Combines two facts, an active document and a hidden home screen, into one check state. Run level
 * changes and home screen toggles both lead to update(), which reads the application afresh. Below
 * the edit session level the state is set without asking the application.
 */
#include "DocumentOpenCheck.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Oriv_Application/RunLevel.h>

#include <QObject>

namespace kvon {

DocumentOpenCheck::DocumentOpenCheck()
{
    m_connections.push_back(RunLevel::Entered.connect([this](RunLevelType level) { onRunLevelEntered(level); }));
    update();
}

DocumentOpenCheck::~DocumentOpenCheck()
{
    if (m_homeScreenConnection)
        QObject::disconnect(m_homeScreenConnection);
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void DocumentOpenCheck::onRunLevelEntered(int level)
{
    if (level < RunLevelEditSession) {
        setState(CheckState::Undetermined, false);
        return;
    }
    // Connected once and kept across documents; a main window still absent at this entry is tried
    // again at the next.
    if (!m_homeScreenConnection) {
        KvonApplication* app = KvonApplication::Instance();
        if (KvonMainWindow* window = app ? app->MainWindow() : nullptr) {
            m_homeScreenConnection = QObject::connect(window, &KvonMainWindow::HomeScreenToggledSig, window,
                                                      [this](bool) { update(); }, Qt::DirectConnection);
        }
    }
    update();
}

void DocumentOpenCheck::update()
{
    KvonApplication* app = KvonApplication::Instance();
    const KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    const bool documentActive = app && app->ActiveDocument();
    // An open document behind an active home screen fails, as does a missing window.
    setState(documentActive && window && !window->HomeScreenActive() ? CheckState::Passing : CheckState::Failing,
             false);
}

} // namespace kvon
