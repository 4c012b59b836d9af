#include "PresentatonPropertyLabel.h"

#include <Framework/KvonView.h>

#include "BoundPropertyData.h"

#include <Oriv_Flarex/Label2D.h>

namespace kvon {

namespace {
constexpr float LabelFontSize = 14.5f;
}

PresentatonPropertyLabel::PresentatonPropertyLabel(NavToolBase* tool, int x, int y, bool alignTopLeft_)
    : PresentatonPropertyUIComponent(tool, x, y, alignTopLeft_, true)
{
    if (tool && view)
        label = new Label2D(view, QString(), LabelFontSize, 0, 0, false);
}

PresentatonPropertyLabel::~PresentatonPropertyLabel()
{
    delete label.data();
}

Label2D* PresentatonPropertyLabel::labelWidget() const
{
    return label.data();
}

void PresentatonPropertyLabel::initialize(const PropertyList& properties)
{
    PresentatonPropertyUIComponent::initialize(properties);
    setLabelText();
    place();
    if (label)
        label->setVisible(getVisibility());
}

void PresentatonPropertyLabel::setLabelText()
{
    if (label)
        label->setText(getAppendedText(), LabelFontSize);
}

void PresentatonPropertyLabel::place()
{
    if (!label)
        return;
    const Vec2d at = getScreenLocation();
    label->setPosition(int(at.x), int(at.y));
}

void PresentatonPropertyLabel::doOnPropValueChanged(BoundPropertyData*)
{
    setLabelText();
}

void PresentatonPropertyLabel::doOnPropDeleted(BoundPropertyData*)
{
    setLabelText();
}

void PresentatonPropertyLabel::doOnPropLocationChanged(const BoundPropertyData* record)
{
    if (record && record->index == 0)
        place();
}

void PresentatonPropertyLabel::doOnPropVisibilityChanged(BoundPropertyData*)
{
    setLabelText();
    if (label)
        label->setVisible(getVisibility());
}

} // namespace kvon
