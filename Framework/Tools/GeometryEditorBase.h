#pragma once

// Hands a geometry (the model's coordinates) to the user for reshaping in
// the active document view and waits like a modal dialog: exec pushes a
// geometry-editing manipulator over a private copy on the view's tool stack
// and processes events until the user accepts (1) or cancels (0, also when
// the manipulator loses its view), or the last document goes away (2: the
// copy is gone too, so geometry() must not be used). The caller's geometry
// is never changed. The manipulator may not change the selection.
//
// Created on the caller's stack for one exec. Main thread only.

#include <Framework/Tools/SpatialSelectionManipulator.h>

#include <QObject>

#include <memory>

class QWidget;

namespace kvon {

class GeometryBuffer;
class GeometryEditingManipulator;
class KvonView;

class GeometryEditorBase : public QObject {
    Q_OBJECT

public:
    GeometryEditorBase(const GeometryBuffer* geometry, SelectionUtil::SpatialShape shape, bool extruded,
                       QWidget* parent = nullptr);
    ~GeometryEditorBase() override;

    virtual int exec();
    // The edited copy; null after the document went away.
    std::shared_ptr<GeometryBuffer> geometry() const;
    SelectionUtil::SpatialShape spatialShape() const;
    // Null after the document went away.
    GeometryEditingManipulator* manipulator() const;
    int result() const { return m_result; }

protected Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();
    void onDocumentActivated(kvon::KvonView* view);

private:
    class GeometryEditorImpl;
    std::shared_ptr<GeometryEditorImpl> m_impl;
    SelectionUtil::SpatialShape m_shape;
    int m_result = -1;
};

} // namespace kvon
