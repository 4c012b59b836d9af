#pragma once

// Asks the user for a camera position in the active 3-D view: the view
// becomes exclusive in the main window, a navigation tool goes on top of
// its tool stack, and exec returns once the user accepts (Return or Enter:
// 1), cancels (Escape, or the tool was taken off the view: 0) or the
// document goes away (2). Then viewPoint holds the accepted camera.
//
// Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Visualization/ViewPoint.h>

#include <QObject>

#include <memory>

class QWidget;

namespace kvon {

class KvonView;

// The selector's tool: navigation plus the keys that end the selection.
class ViewPointSelectionTool : public NavToolBase {
public:
    using NavToolBase::NavToolBase;
    bool OnKeyDown(QKeyEvent* event) override;
};

class ViewPointSelectorImpl;

class ViewPointSelector : public QObject {
    Q_OBJECT

public:
    explicit ViewPointSelector(QWidget* parent = nullptr);
    ~ViewPointSelector() override;

    // The starting camera of the next exec.
    void setViewPoint(const ViewPoint& viewPoint);
    ViewPoint viewPoint() const;
    int exec();
    int result() const { return m_result; }
    // The tool the user navigates with; null after the document went away.
    ViewPointSelectionTool* tool() const;

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();
    void onDocumentActivated(kvon::KvonView* view);

private:
    std::shared_ptr<ViewPointSelectorImpl> m_impl;
    ViewPoint m_viewPoint; // kept here too: valid after the document went away
    bool m_hasViewPoint = false;
    int m_result = -1;
};

} // namespace kvon
