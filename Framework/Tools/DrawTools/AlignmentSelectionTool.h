#pragma once

// The tool of the road selector: a click on a road picks the road's
// definition and makes it the document's selection; Escape cancels. With a
// bounding geometry, a point inside the model but outside the geometry
// shows the forbidden cursor and cannot be picked.
//
// Main thread only.

#include <Framework/Tools/DrawTools/BoundedPickTool.h>

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class SelectionSet;

class AlignmentSelectionTool : public BoundedPickTool {
    Q_OBJECT

public:
    AlignmentSelectionTool(const QString& prompt, bool promptAtCursor, QObject* parent,
                           std::shared_ptr<GeometryBuffer> bounds);
    ~AlignmentSelectionTool() override;

    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;

    const ClassFeatureID& selected() const { return m_selected; }
    const std::shared_ptr<SelectionSet>& selectionSet() const { return m_selectionSet; }

public Q_SLOTS:
    void updatePromptLabel(int x, int y);
    void updateBoundsCursor(bool active) { BoundedPickTool::updateBoundsCursor(active); }

private:
    ClassFeatureID m_selected;
    std::shared_ptr<SelectionSet> m_selectionSet;
};

} // namespace kvon
