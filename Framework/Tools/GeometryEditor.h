#pragma once

// The geometry editor of the main window: while it edits, the active 3-D
// view is the only part of the window that takes input; closing the
// document ends that mode at once.

#include <Framework/Tools/GeometryEditorBase.h>

namespace kvon {

class KvonDocument;

class GeometryEditor : public GeometryEditorBase {
    Q_OBJECT

public:
    GeometryEditor(const GeometryBuffer* geometry, SelectionUtil::SpatialShape shape, bool extruded,
                   QWidget* parent = nullptr);
    ~GeometryEditor() override;

    int exec() override;

protected Q_SLOTS:
    void onDocumentClosing(kvon::KvonDocument* document);
};

} // namespace kvon
