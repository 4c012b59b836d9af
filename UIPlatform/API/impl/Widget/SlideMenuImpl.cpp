/*
 * Adapts the sliding button menu of Qt to the toolkit's widgets. Buttons arrive as toolkit widgets
 * and are turned into Qt buttons by slideMenuButtonOf, and directions are turned from numbers into
 * the accordion's values. Each call looks the menu up again through menuWidget() and falls back to
 * a fixed answer, or does nothing, once it is gone. Styling is overridden so that image names in
 * the sheet can be replaced from m_imageMap.
 */
#include "SlideMenuImpl.h"

#include <UIPlatform/API/Qt/SlideMenuQWidget.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

#include <QAbstractButton>

namespace kvon {

namespace {

// Null for a null widget and for one whose Qt widget is not a QAbstractButton. addButton,
// removeButton and setActiveButton pass that null on to the menu; buttonId catches it itself.
QAbstractButton* slideMenuButtonOf(uiplatform::widget::Widget* button)
{
    return button ? qobject_cast<QAbstractButton*>(button->getQWidget()) : nullptr;
}

} // namespace

SlideMenuImpl::SlideMenuImpl(const std::string&, const std::wstring& styleSheetFileName,
                             const std::wstring& configStyleSheetFileName, QWidget* host)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::SlideMenuQWidget>(host))
{
    // An empty name selects "SlideMenu.qss"; the configuration sheet is passed on as given, even
    // when empty.
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"SlideMenu.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    menuWidget()->animationFinished.connect([this] { animationFinished.emit(true); });
}

SlideMenuImpl::~SlideMenuImpl() = default;

uiplatform::qt::SlideMenuQWidget* SlideMenuImpl::menuWidget() const
{
    // Valid without a check because the constructor hosts a SlideMenuQWidget and nothing else.
    return static_cast<uiplatform::qt::SlideMenuQWidget*>(getHostedQWidget());
}

// The menu's sheet stays as it is: a button added is styled under it at its
// first polish, and the buttons whose place changed are styled again by
// their state properties (SlideMenuQWidget::setStyleStates). Setting the
// same sheet again would style every button of the menu once more.
void SlideMenuImpl::addButton(uiplatform::widget::Widget* button, int index)
{
    if (auto* widget = menuWidget())
        widget->addButton(slideMenuButtonOf(button), index);
}

void SlideMenuImpl::removeButton(uiplatform::widget::Widget* button)
{
    if (auto* widget = menuWidget())
        widget->removeButton(slideMenuButtonOf(button));
}

void SlideMenuImpl::holdRefresh(bool hold)
{
    if (auto* widget = menuWidget())
        widget->holdRefresh(hold);
}

// The answer is -1 when the menu is gone or the widget is not a Qt button, before the menu is even
// asked.
int SlideMenuImpl::buttonId(uiplatform::widget::Widget* button) const
{
    auto* widget = menuWidget();
    QAbstractButton* qtButton = slideMenuButtonOf(button);
    return widget && qtButton ? widget->buttonId(qtButton) : -1;
}

// Marks the button as active by having the menu update its label for it; no button is pressed or
// checked here.
void SlideMenuImpl::setActiveButton(uiplatform::widget::Widget* button)
{
    if (auto* widget = menuWidget())
        widget->updateLabel(slideMenuButtonOf(button));
}

// 0 stands for left and 1 for right. A menu that is gone also reads as 1, so 1 alone does not
// prove that it exists.
int SlideMenuImpl::direction() const
{
    auto* widget = menuWidget();
    return widget && widget->direction() == uiplatform::qt::AccordionQWidget::toTheLeft ? 0 : 1;
}

// Any number but 0 means right, so 5 and -1 act like 1.
void SlideMenuImpl::setDirection(int direction)
{
    if (auto* widget = menuWidget())
        widget->setDirection(direction != 0 ? uiplatform::qt::AccordionQWidget::toTheRight
                                            : uiplatform::qt::AccordionQWidget::toTheLeft);
}

// A menu that is gone reads as collapsed.
bool SlideMenuImpl::isExpanded() const
{
    auto* widget = menuWidget();
    return widget && widget->isExpanded();
}

void SlideMenuImpl::setExpanded(bool expanded)
{
    if (auto* widget = menuWidget())
        widget->setExpanded(expanded);
}

void SlideMenuImpl::setMultiSelect(bool multiSelect)
{
    if (auto* widget = menuWidget())
        widget->setMultiSelect(multiSelect);
}

void SlideMenuImpl::setTooltip(const std::string& text)
{
    if (auto* widget = menuWidget())
        widget->setTooltip(text);
}

void SlideMenuImpl::updateMenuButtonsGeometry()
{
    if (auto* widget = menuWidget())
        widget->applyExpanded(false);
}

// Applies the sheets with an image mapper of this object's own. It needs the live widget and
// returns early without one.
void SlideMenuImpl::applyStyle()
{
    QWidget* widget = getQWidget();
    if (!widget)
        return;
    auto options = std::make_shared<uiplatform::styles::StyleSheetReaderOptions>();
    // The map is looked up through this at the time of each call, not copied, so later entries
    // count as well. A name that is not in it yields an empty string rather than the name itself.
    options->setImageMapper([this](const std::string&, const std::string& image) {
        const auto found = m_imageMap.find(image);
        return found == m_imageMap.end() ? std::string() : found->second;
    });
    uiplatform::styles::StyleSheetReader::ApplyStyle(widget, getStyleSheetFileName(), getConfigStyleSheetFileName(),
                                                     options);
}

} // namespace kvon
