/*
 * Keeps a check's state in step with the clipboard. Entering the session run level hooks the
 * change signal and evaluates once; after that each change evaluates again. The constructor
 * evaluates nothing, so the state stays untouched until then.
 */
#include "ClipboardContainsData.h"

#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/KvonApplication.h>
#include <Oriv_Application/RunLevel.h>

#include <QObject>

namespace kvon {

ClipboardContainsData::ClipboardContainsData()
{
    m_connections.push_back(RunLevel::Entered.connect([this](RunLevelType level) { onRunLevelEntered(level); }));
}

ClipboardContainsData::~ClipboardContainsData()
{
    if (m_clipboardConnection)
        QObject::disconnect(m_clipboardConnection);
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void ClipboardContainsData::onRunLevelEntered(int level)
{
    if (level != RunLevelSession)
        return;
    // Entering the level again would otherwise leave two connections and run update() twice per
    // change.
    if (m_clipboardConnection)
        QObject::disconnect(m_clipboardConnection);
    KvonApplication* app = KvonApplication::Instance();
    if (KvonClipboard* clipboard = app ? app->Clipboard() : nullptr) {
        // The clipboard is the context object, so Qt drops the connection with it but not with
        // this check; the destructor does that.
        m_clipboardConnection = QObject::connect(clipboard, &KvonClipboard::dataChanged, clipboard,
                                                 [this] { update(); }, Qt::DirectConnection);
    }
    update();
}

void ClipboardContainsData::update()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonClipboard* clipboard = app ? app->Clipboard() : nullptr;
    const bool usable = clipboard && clipboard->containsUsableData();
    setState(usable ? CheckState::Passing : CheckState::Failing, false);
}

} // namespace kvon
