#pragma once

#include <Framework/StyleDragDropEventHandler.h>
#include <Styles/StyleType.h>

#include <Oriv_Platform/ObjectInfo.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace kvon {

class KvonDocument;
class KvonView;

// A style dragged onto a feature of the 3-D view: the feature under the
// cursor (every selected feature of its class when it is selected) shows
// whether the style fits, and the drop writes the style into them as one
// undo step "Edit style".
class ExplorerDragDropEventHandler : public StyleDragDropEventHandler {
    Q_OBJECT

public:
    ExplorerDragDropEventHandler();
    ~ExplorerDragDropEventHandler() override;

    bool dragEnterEvent(QWidget* widget, QDragEnterEvent* event) override;
    void dragMoveEvent(QWidget* widget, QDragMoveEvent* event) override;
    void dropEvent(QWidget* widget, QDropEvent* event) override;

private:
    // Writes the style into the rows `ids` of the hit's class, regenerates
    // what changed and records the undo step; nothing for a class or style
    // that does not fit.
    void updateWithStyle(KvonDocument* document, KvonView* view, StyleType styleType, const QString& styleId,
                         const ObjectInfo& hit, const std::vector<int64_t>& ids, bool inSelection);

    ObjectInfo m_hovered;
    bool m_accepted = false;
    bool m_inSelection = false;
};

} // namespace kvon
