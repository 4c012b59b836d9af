/*
 * Places wrapped widgets in the section's Qt widget, relays validator states and shows the marker
 * on the status bar. A state change goes out through validatorStateChanged; the resulting marker
 * comes back through onMarkerChanged() as two style properties. The Qt widget is held by a
 * QPointer and can vanish first, so the methods that use its form check for null.
 */
#include <UIPlatform/API/impl/Dialog/DialogSectionImpl.h>

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dialog/DialogSectionQWidget.h>

#include <QHBoxLayout>
#include <QVariant>

namespace kvon {

namespace {
// At most one of the two properties is true: 4 sets hasErrors, 3 sets hasWarnings, and any other
// marker, 0 included, clears both.
constexpr int kSectionMarkerWarnings = 3;
constexpr int kSectionMarkerErrors = 4;
}

DialogSectionImpl::DialogSectionImpl(std::shared_ptr<IValidator> validator, const std::wstring& styleSheet)
    : ContainerWidgetImpl(std::wstring(), std::wstring())
    , m_widget(new DialogSectionQWidget())
    , m_keepAlive(m_widget.data())
{
    setValidator(std::move(validator));
    setStyleSheetFileName(styleSheet.empty() ? L"dialog/DialogSection.qss" : styleSheet, std::wstring());
}

DialogSectionImpl::~DialogSectionImpl()
{
    // The subscription goes first because its handler captures this. The QPointer reads null if Qt
    // has already deleted the widget, and the final delete then does nothing.
    m_validatorSubscription.disconnect(false);
    m_validator.reset();
    m_keepAlive.reset();
    delete m_widget.data();
}

QWidget* DialogSectionImpl::getQWidget() const
{
    return m_widget.data();
}

DialogSectionQWidget* DialogSectionImpl::sectionWidget() const
{
    return m_widget.data();
}

QLayout* DialogSectionImpl::getLayout() const
{
    return m_widget ? m_widget->form().m_childrenHorizontalLayout : nullptr;
}

void DialogSectionImpl::onMarkerChanged(int marker)
{
    if (!m_widget)
        return;
    QWidget* statusBar = m_widget->form().m_statusBar;
    statusBar->setProperty("hasErrors", marker == kSectionMarkerErrors);
    statusBar->setProperty("hasWarnings", marker == kSectionMarkerWarnings);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the style is
    // applied again once both values are set.
    polish();
}

void DialogSectionImpl::onChildAdded(const WidgetPtr& child)
{
    if (!child)
        return;
    if (QLayout* layout = getLayout())
        if (QWidget* widget = child->getQWidget())
            layout->addWidget(widget);
    // Reached even when there is no layout or the child has no Qt widget; only a null child is
    // kept from the base class.
    ContainerWidgetImpl::onChildAdded(child);
}

void DialogSectionImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void DialogSectionImpl::setValidator(std::shared_ptr<IValidator> validator)
{
    // Not waiting: a state handler may itself swap the validator.
    m_validatorSubscription.disconnect(false);
    // Cleared before the null check, so that removing the validator leaves neither an old
    // connection nor an old pointer behind.
    m_validatorSubscription = signals::connection();
    m_validator = std::move(validator);
    if (!m_validator)
        return;
    m_validatorSubscription = m_validator->state()->valueChanged.connect(
        [this](const Platform::Properties::Property*, const Dom& value) {
            validatorStateChanged.emit(true, static_cast<IValidator::State>(value.asInt(IValidator::Valid)));
        });
}

std::shared_ptr<DialogSectionImpl::IValidator> DialogSectionImpl::getValidator() const
{
    return m_validator;
}

} // namespace kvon
