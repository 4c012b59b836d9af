/*
 * Builds the clipboard entries of a menu and tells whether there is something to copy or paste.
 * Commands are tied to the clipboard by slot name through Qt's meta-object system, so an entry
 * whose slot is not found still appears, but disabled. The clipboard is looked up anew on each
 * call and may be absent; both queries then return false and the entries are disabled.
 */
#include "ClipboardMenuEntries.h"

#include "KvonClipboard.h"

#include <Framework/KvonApplication.h>

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

namespace kvon {

namespace {

KvonClipboard* clipboardMenuClipboard()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->Clipboard() : nullptr;
}

} // namespace

bool ClipboardMenuEntries::selectionCopyable()
{
    KvonClipboard* clipboard = clipboardMenuClipboard();
    return clipboard && clipboard->containsValidObjectsForCopy();
}

bool ClipboardMenuEntries::holdsFeatures()
{
    const KvonClipboard* clipboard = clipboardMenuClipboard();
    return clipboard && clipboard->containsUsableData();
}

QAction* ClipboardMenuEntries::addEntry(QMenu& menu, QAction* before, const QString& text, const char* slot,
                                        const char* objectName, const char* icon, bool enabled)
{
    // The menu is the parent and deletes the action with itself. A null position makes
    // insertAction append.
    auto* action = new QAction(QIcon(QString::fromLatin1(icon)), text, &menu);
    menu.insertAction(before, action);
    action->setObjectName(QString::fromLatin1(objectName));
    KvonClipboard* clipboard = clipboardMenuClipboard();
    // indexOfSlot needs the full signature, onPaste() for onPaste, while invokeMethod below takes
    // the bare name. The slot must therefore have no parameters.
    const QByteArray signature = QByteArray(slot) + "()";
    const bool offered = clipboard && clipboard->metaObject()->indexOfSlot(signature.constData()) >= 0;
    if (offered) {
        // Captured by value, since the lambda runs after this call has returned; the guarded
        // pointer reads null once the clipboard is destroyed.
        const QPointer<KvonClipboard> target(clipboard);
        const QByteArray name(slot);
        // Queued: the command starts after the menu's own loop has ended, so
        // a placement it begins gets the view's input, not the closing menu's.
        QObject::connect(action, &QAction::triggered, clipboard, [target, name] {
            if (target)
                QMetaObject::invokeMethod(target, name.constData(), Qt::QueuedConnection);
        });
    }
    action->setEnabled(offered && enabled);
    return action;
}

void ClipboardMenuEntries::add(QMenu& menu, bool copyable, bool editable, QAction* before)
{
    const bool usable = holdsFeatures();
    // In the translation context of the menu they are entries of.
    const char* context = menu.metaObject()->className();
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    if (before) {
        const QList<QAction*> actions = menu.actions();
        const int at = actions.indexOf(before);
        // No separator is added when the position is the menu's first entry or already follows
        // one, which would leave an empty or doubled line.
        if (at > 0 && !actions[at - 1]->isSeparator())
            menu.insertSeparator(before);
    }
    addEntry(menu, before, tr("Cut"), "onCutSelection", "kCut", ":/Icons/Common/cut_16.ico", editable && copyable);
    addEntry(menu, before, tr("Copy"), "onCopySelection", "kCopy", ":/Icons/Common/copy_16.ico", copyable);
    QAction* paste =
        addEntry(menu, before, tr("Paste..."), "onPaste", "kPaste", ":/Icons/Common/paste_16.ico", editable && usable);
    paste->setShortcut(QKeySequence::Paste);
    // Narrower than the default window-wide context, in which the key could be ambiguous with
    // another action of the same window.
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addEntry(menu, before, tr("Paste In Place"), "onPasteInPlace", "kPasteInPlace",
             ":/Icons/Common/paste_original_cor_16.ico", editable && usable);
    addEntry(menu, before, tr("Duplicate"), "onDuplicateSelection", "kDuplicate",
             ":/Icons/Common/duplicate_selected_16.ico", editable && copyable);
    if (before)
        menu.insertSeparator(before);
}

} // namespace kvon
