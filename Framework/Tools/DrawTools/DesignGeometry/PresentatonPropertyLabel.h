#pragma once

// A presentation-property component drawn as a text label.

#include "PresentatonPropertyUIComponent.h"

#include <memory>

namespace kvon {

class Gizmo3D;

class PresentatonPropertyLabel : public PresentatonPropertyUIComponent {
public:
    ~PresentatonPropertyLabel() override;
    const std::shared_ptr<Gizmo3D>& labelGizmo() const { return label; }

protected:
    PresentatonPropertyLabel();

    std::shared_ptr<Gizmo3D> label;
};

} // namespace kvon
