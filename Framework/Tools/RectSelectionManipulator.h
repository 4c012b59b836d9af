#pragma once

// A one-shot tool that selects the features inside a screen rectangle that
// the user drags with the left button. Without Control the selection is
// cleared at the press and becomes what the rectangle covers; with Control
// the rectangle toggles what it covers and keeps the rest. The tool leaves
// the stack after a rectangle that resolved something; Escape hands the
// view back to its default tool. The camera still moves with the other
// buttons (NavToolBase).
//
// The rectangle is shown as a rubber band over the view widget. Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/ObjectInfo.h>

#include <QPoint>
#include <QPointer>

#include <memory>
#include <set>

class QRubberBand;

namespace kvon {

class SelectionSet;

class RectSelectionManipulator : public NavToolBase {
    Q_OBJECT

public:
    explicit RectSelectionManipulator(QObject* parent = nullptr);
    ~RectSelectionManipulator() override;

    bool isOneShot() override;
    void attachView(IView* view) override;
    void detachView() override;
    void setSuspended(bool suspended) override;

    bool IsInclusiveSelection() const;
    void SetInclusiveSelection(bool inclusive);
    void ShowGizmo(bool show);
    void DestroyGizmos();

    bool OnKeyDown(QKeyEvent* event) override;
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;

protected:
    // Applies a resolved rectangle (nothing for an empty set).
    void EndSelection(const std::set<ObjectInfo>& objects);
    std::shared_ptr<SelectionSet> GetSelectionSet() const;

private:
    void setGizmoCorners(const QPoint& end);

    QPoint m_pressPosition;
    bool m_selecting = false;
    bool m_inclusive = false;
    QPointer<QRubberBand> m_gizmo;
};

} // namespace kvon
