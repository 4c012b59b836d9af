/*
 * Joins a wrapped widget and an optional validator into one section and turns validator states
 * into the section's marker. The implementation object holds the validator and re-emits its state
 * changes; the subscription made in the constructor brings them to onValidatorStateChanged(),
 * which decides whether the marker is cleared.
 */
#include <UIPlatform/API/impl/Dialog/DialogSection.h>

#include <UIPlatform/API/impl/Dialog/DialogSectionImpl.h>

namespace kvon {
namespace uiplatform {
namespace dialog {

DialogSection::DialogSection(std::shared_ptr<Widget> widget, std::shared_ptr<IValidator> validator,
                             const std::string& name, const std::wstring& styleSheet)
    : ContainerWidget(std::make_unique<kvon::DialogSectionImpl>(std::move(validator), styleSheet))
{
    // Connecting after the validator was handed over misses nothing, because the implementation
    // does not report the state the validator already has.
    m_stateSubscription =
        getImpl()->validatorStateChanged.connect([this](IValidator::State state) { onValidatorStateChanged(state); });
    addWidget(std::move(widget));
    setName(name);
}

DialogSection::~DialogSection()
{
    // The handler captures this, while the signal belongs to the implementation held by the base
    // class, which outlives this destructor body; the link is therefore cut here.
    m_stateSubscription.disconnect(false);
}

kvon::DialogSectionImpl* DialogSection::getImpl() const
{
    // The cast holds because the constructor gives the base class a DialogSectionImpl.
    return static_cast<kvon::DialogSectionImpl*>(ContainerWidget::getImpl());
}

std::string DialogSection::getType() const
{
    return "DialogSection";
}

void DialogSection::addWidget(std::shared_ptr<Widget> widget)
{
    if (!widget)
        return;
    addChild(widget);
    widget->buildURI();
}

void DialogSection::removeWidget(std::shared_ptr<Widget> widget)
{
    removeChild(widget);
}

bool DialogSection::contains(const std::shared_ptr<Widget>& widget) const
{
    if (!widget)
        return false;
    for (const WidgetPtr& child : getChildren(false))
        if (child == widget)
            return true;
    return false;
}

void DialogSection::setValidator(std::shared_ptr<IValidator> validator)
{
    getImpl()->setValidator(std::move(validator));
}

std::shared_ptr<DialogSection::IValidator> DialogSection::getValidator() const
{
    return getImpl()->getValidator();
}

void DialogSection::onValidatorStateChanged(IValidator::State state)
{
    // An error keeps the errors marker; a valid or warning state leaves the
    // section unmarked.
    if (resetMarker(state) && getMarker() != 0)
        setMarker(0);
}

} // namespace dialog
} // namespace uiplatform
} // namespace kvon
