#pragma once

// Presentation properties shown read-only as one text label over the view,
// at the first property's place.

#include "PresentatonPropertyUIComponent.h"

#include <QPointer>

namespace kvon {

class Label2D;

class PresentatonPropertyLabel : public PresentatonPropertyUIComponent {
public:
    PresentatonPropertyLabel(NavToolBase* tool, int x, int y, bool alignTopLeft);
    ~PresentatonPropertyLabel() override;

    using PresentatonPropertyUIComponent::initialize;
    void initialize(const PropertyList& properties) override;

    Label2D* labelWidget() const;
    void setLabelText();

protected:
    void doOnPropValueChanged(BoundPropertyData* record) override;
    void doOnPropDeleted(BoundPropertyData* record) override;
    void doOnPropLocationChanged(const BoundPropertyData* record) override;
    void doOnPropVisibilityChanged(BoundPropertyData* record) override;

    // The view owns the widget; the guard forgets it if the view goes first.
    QPointer<Label2D> label;

private:
    void place();
};

} // namespace kvon
