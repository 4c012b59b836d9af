/*
 * Fans one gesture out to several operations: the base class handles Begin and Move3D first, then
 * the children do in the order they were added. The list holds raw pointers that this object
 * deletes.
 */
#include <GyrantUI/GyrantOriv/Core/CombinedOperation.h>

namespace Gyrant {

CombinedOperation::~CombinedOperation()
{
    DeleteChildren();
}

void CombinedOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    for (Operation* child : children)
        if (child)
            child->Begin(x, y, operations_);
}

void CombinedOperation::Move3D(const Vector3& t, const Vector3& r)
{
    Operation::Move3D(t, r);
    for (Operation* child : children)
        if (child)
            child->Move3D(t, r);
}

void CombinedOperation::SetControllerDriven(bool driven)
{
    for (Operation* child : children)
        if (child)
            child->SetControllerDriven(driven);
    Operation::SetControllerDriven(driven);
}

void CombinedOperation::AddChild(Operation* child)
{
    // Ownership passes here, so the same pointer must not be added twice or deleted elsewhere.
    children.push_back(child);
}

Operation* CombinedOperation::GetChild(int index) const
{
    return index >= 0 && index < ChildCount() ? children[size_t(index)] : nullptr;
}

void CombinedOperation::RemoveChild(int index)
{
    if (index < 0 || index >= ChildCount())
        return;
    delete children[size_t(index)];
    // Later children move down one index, which matters to a caller removing several in a loop.
    children.erase(children.begin() + index);
}

void CombinedOperation::DeleteChildren()
{
    for (Operation* child : children)
        delete child;
    // Emptying the list keeps the destructor from deleting the children again.
    children.clear();
}

} // namespace Gyrant
