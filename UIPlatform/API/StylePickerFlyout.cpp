/*
 * Opens a grid of styles when the preview control's manage button is checked and writes the pick
 * back into that control. The toggle signal leads to prepareFlyout, which rebuilds the rows, and
 * then to show. A pick in the grid or an answer from the handler ends in updateSelectedItem, the
 * one place that sets the control's value. The control is held weakly, so each path locks it first
 * and gives up when it is gone.
 */
#include <UIPlatform/API/StylePickerFlyout.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/ImageListView.h>
#include <UIPlatform/API/PushButton.h>
#include <UIPlatform/API/StylePreviewControl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QCoreApplication>

namespace kvon::uiplatform::controls {

namespace {

std::string stylePickerNone()
{
    return QCoreApplication::translate("StylePickerFlyout", "None").toStdString();
}

} // namespace

// With a null control no signal is connected and no property bound, so nothing here opens the
// flyout by itself.
StylePickerFlyout::StylePickerFlyout(const std::shared_ptr<StylePreviewControl>& previewControl,
                                     const std::wstring& previewListStyleSheet,
                                     const std::wstring& dropdownStyleSheet, bool resetAllowed)
    : Flyout(static_cast<widget::Widget*>(previewControl.get()), std::string(),
             dropdownStyleSheet.empty() ? std::wstring(L"StyleManagementDropdown.qss") : dropdownStyleSheet,
             std::wstring())
    , m_previewListStyleSheet(previewListStyleSheet)
    , m_resetAllowed(resetAllowed)
    , m_previewControl(previewControl)
{
    if (previewControl) {
        m_connections.push_back(
            previewControl->destroying.connect([this](widget::UIObject*) { dropConnections(false); }));
    }
    createProperty("buttonText", Property::ReadWrite);
    createProperty("buttonTooltip", Property::ReadWrite);
    createProperty("noImageTooltip", Property::ReadWrite);
    setAnchor(AnchorPosition::Right, 0);
    // Hiding the flyout unchecks the manage button.
    if (previewControl) {
        // One way only: the flyout's visibility drives the checked property, while opening goes
        // through the toggle signal below.
        if (auto visible = getProperty("visible"))
            visible->bindOneWay(previewControl->manageButtonChecked(), false);
    }
    setShowSelected(false);
    setURI("StyleManagementDropdown");
    if (previewControl) {
        m_connections.push_back(
            previewControl->manageButtonToggled.connect([this](bool checked) { onManageButtonToggled(checked); }));
    }
}

StylePickerFlyout::~StylePickerFlyout()
{
    // The connected lambdas hold a bare this and sit on the control's signals, which can outlive
    // the flyout.
    dropConnections(true);
    itemSelected.disconnect_all(true);
}

// The calls made from inside a signal handler pass false; the destructor passes true. Clearing the
// list makes a second call harmless, as when the control goes first and the flyout later.
void StylePickerFlyout::dropConnections(bool wait)
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(wait);
    m_connections.clear();
}

std::shared_ptr<StylePickerFlyout::Property> StylePickerFlyout::buttonText() const
{
    return getProperty("buttonText");
}

std::shared_ptr<StylePickerFlyout::Property> StylePickerFlyout::buttonTooltip() const
{
    return getProperty("buttonTooltip");
}

std::shared_ptr<StylePickerFlyout::Property> StylePickerFlyout::noImageTooltip() const
{
    return getProperty("noImageTooltip");
}

void StylePickerFlyout::onManageButtonToggled(bool checked)
{
    const auto control = m_previewControl.lock();
    if (!control) {
        dropConnections(false);
        return;
    }
    // Unchecking needs no work here, since only a checked button opens the flyout.
    if (!checked)
        return;
    prepareFlyout();
    BBox<2, int> box = control->getManageButtonBounds();
    // The box is a local copy, stretched by 10 in y before show gets it: a max.y of 40 becomes 50.
    box.max.y += 10;
    show(box);
}

void StylePickerFlyout::prepareFlyout()
{
    update(
        [this] {
            // Old rows go first, or each opening would add another grid. Texts and tooltips are
            // read again below, so a property changed while closed shows at the next opening.
            clear();
            const auto control = m_previewControl.lock();
            if (!control)
                return;
            const auto handler = control->getCallbackHandler();
            auto grid =
                std::make_shared<ImageListView>(handler, "StyleImageListView", m_previewListStyleSheet, std::wstring());
            grid->setResetAllowed(m_resetAllowed);
            const std::string tooltip = getPropertyValue("noImageTooltip").asString();
            grid->setNoImageTooltip(tooltip.empty() ? stylePickerNone() : tooltip);
            // Owned by the grid: it ends with the grid.
            grid->valueSelected.connect([this](const std::string& value) {
                // Listeners of itemSelected are told before the control takes the value, so they
                // should use the argument and not the control's getValue.
                onItemSelected(value);
                hide();
                updateSelectedItem(value);
            });
            auto gridRow = std::make_shared<dropdown::DropdownRow>(grid, Style::Default, std::wstring(), std::string());
            gridRow->setStyleSheetFileName(L"StyleManagementDropdownRow.qss", std::wstring());
            addRow(gridRow, "StyleImageListView", "StyleImageListView");
            // Loading comes after the reset flag, the tooltip and the signal connection are in
            // place.
            grid->loadValues();

            const std::string text = getPropertyValue("buttonText").asString();
            // Without a button text the grid is the only row.
            if (text.empty())
                return;
            auto button = std::make_shared<PushButton>(text, getPropertyValue("buttonTooltip").asString(),
                                                       m_previewListStyleSheet, std::wstring());
            button->setURI("styleMoreButton");
            button->buttonClicked.connect([this] { onMoreClicked(); });
            auto buttonRow =
                std::make_shared<dropdown::DropdownRow>(button, Style::Default, std::wstring(), std::string());
            buttonRow->addSpacer();
            buttonRow->setStyleSheetFileName(L"StyleManagementDropdownRow.qss", std::wstring());
            addRow(buttonRow, "StyleImageListView", "StyleImageListView");
        },
        true);
}

void StylePickerFlyout::onMoreClicked()
{
    const auto control = m_previewControl.lock();
    if (!control)
        return;
    // The flyout closes before the handler is asked, so it is not left open while the handler
    // chooses. If selectNewStyle returns false, whatever it put in value is dropped and the
    // control keeps its style.
    hide();
    const auto handler = control->getCallbackHandler();
    std::string value;
    if (handler && handler->selectNewStyle(*control, value))
        updateSelectedItem(value);
}

void StylePickerFlyout::onItemSelected(std::string value)
{
    itemSelected.emit(true, value);
}

void StylePickerFlyout::updateSelectedItem(const std::string& value)
{
    const auto control = m_previewControl.lock();
    // With reset not allowed, an empty value changes nothing; with reset allowed, it is written
    // and clears the style.
    if (control && (!value.empty() || m_resetAllowed))
        control->setValue(value);
}

} // namespace kvon::uiplatform::controls
