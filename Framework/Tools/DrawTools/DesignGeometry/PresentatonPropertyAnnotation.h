#pragma once

// Presentation properties shown read-only as one annotation of the canvas:
// at the first property's place, or along its path.

#include "PresentatonPropertyUIComponent.h"

#include <Oriv_Visualization/AnnoAPI.h>

namespace kvon {

class PresentatonPropertyAnnotation : public PresentatonPropertyUIComponent {
public:
    // The annotation's id until one is made (AnnoAPI::InvalidID).
    static constexpr AnnoID NoAnnotation = AnnoAPI::InvalidID;

    PresentatonPropertyAnnotation(NavToolBase* tool, int x, int y, bool usePath, bool alignTopLeft);
    ~PresentatonPropertyAnnotation() override;

    using PresentatonPropertyUIComponent::initialize;
    void initialize(const PropertyList& properties) override;

    AnnoID annotation() const { return annoId; }
    // Makes the annotation again: its text in the current units, its style
    // and place; none while nothing is shown.
    virtual void setAnnotation();

protected:
    void doOnPropValueChanged(BoundPropertyData* record) override;
    void doOnPropDeleted(BoundPropertyData* record) override;
    void doOnPropLocationChanged(const BoundPropertyData* record) override;
    void doOnPropVisibilityChanged(BoundPropertyData* record) override;

    AnnoID annoId = NoAnnotation;
    bool usePath;
};

} // namespace kvon
