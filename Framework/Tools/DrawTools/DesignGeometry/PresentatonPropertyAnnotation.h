#pragma once

// A presentation-property component drawn as an annotation of the canvas.

#include "PresentatonPropertyUIComponent.h"

namespace kvon {

class PresentatonPropertyAnnotation : public PresentatonPropertyUIComponent {
public:
    // The annotation's id; NoAnnotation until one is made.
    static constexpr int NoAnnotation = -42;

    ~PresentatonPropertyAnnotation() override;
    int annotation() const { return annotationId; }
    // Writes the annotation's text again (in the current units); nothing
    // without an annotation.
    virtual void setAnnotation() {}

protected:
    PresentatonPropertyAnnotation();

    int annotationId = NoAnnotation;
};

} // namespace kvon
