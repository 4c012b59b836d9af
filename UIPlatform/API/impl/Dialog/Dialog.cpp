/*
 * Connects the public dialog interface to DialogImpl, which owns the Qt window. Content is held as
 * DialogSection children, and addWidget wraps a plain widget in one. The title travels as a
 * property: setTitle changes it, and setWidgetValue passes the new value to the window. A request
 * to accept comes up from the implementation through m_acceptRelay while the dialog is open,
 * whereas accepted or rejected follows once exec has its result.
 */
#include <UIPlatform/API/impl/Dialog/Dialog.h>

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/impl/Dialog/DialogImpl.h>
#include <UIPlatform/API/impl/Dialog/DialogSection.h>

namespace kvon {
namespace uiplatform {
namespace dialog {

Dialog::Dialog(widget::UIContext* parent, const std::string& title, const std::string& name, int buttons,
               const std::wstring& styleSheet)
    : ContainerWidget(std::make_unique<kvon::DialogImpl>(styleSheet))
{
    enableTransientScrollbar();
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    // Parent and name are set before buildURI so that both are in place when the URI is built.
    setParent(parent);
    setName(name);
    buildURI();
    setButtons(buttons);
    // The flag pointer is passed on unchanged, so a handler that writes false here is heard by the
    // window that asked.
    m_acceptRelay = getImpl()->acceptRequested.connect([this](bool* accept) { acceptRequested.emit(true, accept); });
}

Dialog::~Dialog()
{
    // The relay captures this, while the implementation belongs to the base class and outlives
    // this destructor. It is cut first so that no late request reaches a half-destroyed dialog.
    m_acceptRelay.disconnect(false);
    acceptRequested.disconnect_all(false);
    accepted.disconnect_all(false);
    rejected.disconnect_all(false);
}

kvon::DialogImpl* Dialog::getImpl() const
{
    // The cast holds because the constructor always hands a DialogImpl to the base class.
    return static_cast<kvon::DialogImpl*>(ContainerWidget::getImpl());
}

std::string Dialog::getType() const
{
    return "Dialog";
}

std::shared_ptr<DialogSection> Dialog::addWidget(std::shared_ptr<Widget> widget,
                                                 std::shared_ptr<IValidator> validator)
{
    if (!widget)
        return nullptr;
    std::shared_ptr<DialogSection> section = std::dynamic_pointer_cast<DialogSection>(widget);
    if (section) {
        // A section passed without a validator keeps the one it already has.
        if (validator)
            section->setValidator(std::move(validator));
    } else {
        section = std::make_shared<DialogSection>(widget, std::move(validator), widget->getName(), std::wstring());
    }
    addChild(section);
    // The URI is built only after addChild, when the section has its place in the dialog.
    section->buildURI();
    return section;
}

void Dialog::removeWidget(std::shared_ptr<Widget> widget)
{
    if (!widget)
        return;
    if (auto section = std::dynamic_pointer_cast<DialogSection>(widget)) {
        // Only a section of this dialog: another owner's widget stays put.
        if (section->getParent() == this)
            removeChild(section);
        return;
    }
    for (const WidgetPtr& child : getChildren(false)) {
        auto section = std::dynamic_pointer_cast<DialogSection>(child);
        if (!section || !section->contains(widget))
            continue;
        section->removeWidget(widget);
        // With widgets A and B in one section, removing A leaves the section with B; removing B
        // then drops the section too.
        if (!section->hasChildren())
            removeChild(section);
        return;
    }
}

void Dialog::setPosition(const Vec<2, int>& position)
{
    // Forwards to the overload with two integers, so overriding that one catches both forms.
    setPosition(position[0], position[1]);
}

void Dialog::setPosition(int x, int y)
{
    getImpl()->setPosition(Vec<2, int>(x, y));
}

bool Dialog::exec()
{
    // Blocks until the window closes, so accepted and rejected handlers run after the modal loop
    // has ended. A dialog whose Qt window is gone counts as rejected.
    const bool accept = getImpl()->exec();
    if (accept)
        accepted.emit(true);
    else
        rejected.emit(true);
    return accept;
}

void Dialog::setButtons(int buttons)
{
    getImpl()->setButtons(buttons);
}

void Dialog::setButtonEnabled(int button, bool enabled)
{
    getImpl()->setButtonEnabled(button, enabled);
}

void Dialog::setButtonText(int button, const std::string& text)
{
    getImpl()->setButtonText(button, text);
}

std::string Dialog::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool Dialog::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<widget::Widget::Property> Dialog::title() const
{
    return getProperty("title");
}

void Dialog::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "title")
        getImpl()->setTitle(value.asString());
    else
        _setToolTipValue(name, value);
}

} // namespace dialog
} // namespace uiplatform
} // namespace kvon
