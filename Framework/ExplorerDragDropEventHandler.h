#pragma once

#include <Framework/StyleDragDropEventHandler.h>
#include <Styles/StyleType.h>

#include <Oriv_Platform/Math/Vec.h>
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
    // A style dropped on one style zone of a design road (a road with
    // several) goes into that zone alone; false when the hit is no such
    // fragment, true when it was one, whether or not it changed.
    bool updateDesignRoadFragment(KvonDocument* document, const QString& styleId, const ObjectInfo& hit);

    ObjectInfo m_hovered;
    Vec<3, double> m_hoveredPoint; // where the cursor meets it
    bool m_accepted = false;
    bool m_inSelection = false;
    // The dragged style's own checks, run once per drag: a style that
    // fails them is not applied, and the refusal says why.
    QString m_checkedStyle;
    QString m_styleRefusal;
};

} // namespace kvon
