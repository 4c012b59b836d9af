#pragma once

// The right-click menu of the navigation tools: the menu of the feature
// under the cursor or of the selection, with deleting, tooltips, the
// clipboard commands and the property panel. Built for one right click,
// run modally and destroyed.
//
// Entries that change the model are disabled while the user may not edit
// it. Clipboard entries are enabled only when the application's clipboard
// offers the command. Main thread only; pasting an overlay placement commits
// on the task pool and waits for it.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QMenu>
#include <QPointer>

namespace kvon {

class BrivoView;
class KvonDocument;
class KvonView;
class NavToolBase;

class ContextMenuSelect : public QMenu {
    Q_OBJECT

public:
    // `forSelection`: opened for a non-empty selection (only then is there
    // a Delete entry).
    ContextMenuSelect(KvonView* view, NavToolBase* tool, const ObjectInfo& object, bool forSelection);
    ~ContextMenuSelect() override;

    // The feature the menu is for (a road's constrained definition in its
    // place); invalid for empty space.
    ObjectInfo object() const { return m_object; }

public Q_SLOTS:
    void OnDelete();
    void OnShowTooltip();
    void OnEditTooltip();
    void OnShowProperties();
    void OnCopyTerrainOverlayPlacement();
    void OnPasteTerrainOverlayPlacement();

private:
    QAction* addEntry(const QString& text, const QString& objectName, const QString& icon);
    // Copy and Paste Placement, while only terrain overlays are selected.
    void addOverlayPlacementEntries(bool editable);

    NavToolBase* m_tool;
    QPointer<KvonView> m_view;
    QPointer<KvonDocument> m_document;
    ObjectInfo m_object;
};

} // namespace kvon
