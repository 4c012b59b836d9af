#pragma once

// The clipboard's commands as entries of a right-click menu of the 3-D
// view: Cut, Copy, Paste..., Paste In Place and Duplicate, each connected
// to the application clipboard's command. The selection menu and the edit
// menu both offer them, so a user reaches the clipboard whichever tool is
// current. Main thread only.

class QAction;
class QMenu;
class QString;

namespace kvon {

class ClipboardMenuEntries {
public:
    // `copyable`: the selection may go to the clipboard; `editable`: the
    // model may change (cut, paste and duplicate). Paste entries are on
    // while the clipboard holds features to paste. Appended, or inserted
    // before `before` as a group of their own between separators.
    static void add(QMenu& menu, bool copyable, bool editable, QAction* before = nullptr);
    // The active document's selection holds features that may be copied.
    static bool selectionCopyable();
    // The clipboard holds features to paste.
    static bool holdsFeatures();

private:
    static QAction* addEntry(QMenu& menu, QAction* before, const QString& text, const char* slot,
                             const char* objectName, const char* icon, bool enabled);
};

} // namespace kvon
