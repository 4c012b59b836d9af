#pragma once

// What the modal pickers share: the nested wait of their exec and the
// check whether a picked point lies where a pick may be.
//
// Main thread only.

#include <Oriv_Platform/Math/Vec.h>

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QString;

namespace kvon {

class GeometryBuffer;
class KvonView;
class Tool;

// Pushes the tool on the view's tool manager, gives the view the focus, sets
// `result` to -1 and processes events until a slot changes it. Afterwards
// pops the tool when it is still the current one, unless `result` is 2 (the
// tool is gone then). Returns `result`; 0 at once without view or tool.
int RunModalPick(KvonView* view, Tool* tool, int& result);

// Takes the tool off the view's tool stack; nothing without either.
void RemovePickTool(KvonView* view, Tool* tool);

// What a modal picker's implementation holds: its tool and the view it picks
// in. Never leaves the tool on a stack once deleted.
template <class ToolT>
struct ModalPickState {
    ~ModalPickState() { RemovePickTool(view.data(), tool.get()); }

    std::unique_ptr<ToolT> tool;
    QPointer<KvonView> view;
};

// The tool's end, cancel and detachment reach the picker's slots.
template <class Picker, class ToolT>
void ConnectModalPick(Picker* picker, ToolT* tool)
{
    QObject::connect(tool, &ToolT::actionFinished, picker, &Picker::onAccepted);
    QObject::connect(tool, &ToolT::actionCanceled, picker, &Picker::onCanceled);
    QObject::connect(tool, &ToolT::viewDetached, picker, &Picker::onViewDetached);
}

// The model was closed under the pick (no view is active any more): the
// result is 2 and the implementation is released, which takes its tool off
// the stack. Nothing while a view is active.
template <class Impl>
void ReleaseModalPickOnModelClosed(KvonView* activeView, int& result, std::shared_ptr<Impl>& impl,
                                   const QObject* picker)
{
    if (activeView)
        return;
    result = 2;
    if (impl && impl->tool)
        QObject::disconnect(impl->tool.get(), nullptr, picker, nullptr);
    impl.reset();
}

// Whether a world point lies inside the model (the view's terrain extent in
// plan) and inside the bounding geometry (model coordinates; the model
// itself without one). Both false without a view or model extent.
void PickPointBounds(KvonView* view, const Vec3d& world, const GeometryBuffer* bounding, bool& insideBounds,
                     bool& insideModel);

// The forbidden cursor over a point that is inside the model but outside
// the bounding geometry; without a bounding geometry the cursor is never
// touched. `active` false only restores the cursor.
void UpdatePickBoundsCursor(KvonView* view, const Vec3d& world, const GeometryBuffer* bounding, bool active);

// Shows a prompt in the label at a point size (14.5 beside the cursor, 17
// centred), sized to its text; the caller places it.
void ShowPickPrompt(QLabel* label, const QString& text, double pointSize);

} // namespace kvon
