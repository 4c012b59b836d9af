#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

#include <vector>

namespace Gyrant {

// An operation made of child operations it owns; null children are skipped.
class CombinedOperation : public Operation {
public:
    ~CombinedOperation() override;
    void Begin(int x, int y, CameraOperations* operations) override;
    void Move3D(const Vector3& translation, const Vector3& rotation) override;
    void SetControllerDriven(bool driven) override;

    void AddChild(Operation* child);
    Operation* GetChild(int index) const;
    int ChildCount() const { return int(children.size()); }
    void RemoveChild(int index);
    void DeleteChildren();

    std::vector<Operation*> children;
};

} // namespace Gyrant
