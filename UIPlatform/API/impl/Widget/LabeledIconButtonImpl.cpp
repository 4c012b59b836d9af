/*
 * Presents an icon and a text as one button: clicks on either part end in the same clicked signal,
 * the label's only while it is clickable. An empty icon name or text hides its part. The icon
 * comes from two sources, the style sheets' image alias and a rendered picture, and applyStyle
 * sets both from the stored icon name.
 */
#include "LabeledIconButtonImpl.h"

#include <UIPlatform/API/Qt/LabeledIconButtonQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/Qt/ImageConversion.h>
#include <UIPlatform/Resources/IResourceRenderer.h>

#include <Oriv_Image/IImage.h>

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace kvon {

namespace {
// Used for rendering the picture and for showing it, so the two sizes stay equal.
constexpr int kLabeledIconButtonIconSize = 16;
}

LabeledIconButtonImpl::LabeledIconButtonImpl(const std::string& iconName, int dropdownStyle,
                                             const std::wstring& styleSheetFileName)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::LabeledIconButtonQWidget>())
    , m_iconName(iconName)
{
    std::wstring sheet = styleSheetFileName;
    // dropdownStyle matters only when no sheet is named. An empty name with style 1 gives
    // "LabeledIconButton_PanelStyle.qss", with style 0 "LabeledIconButton.qss"; a given name wins
    // over both.
    if (sheet.empty())
        sheet = dropdownStyle != 0 ? L"LabeledIconButton_PanelStyle.qss" : L"LabeledIconButton.qss";
    setStyleSheetFileName(sheet, std::wstring());
    uiplatform::qt::LabeledIconButtonQWidget* widget = buttonWidget();
    // Without an icon there is no blank button in front of the text.
    widget->setIconVisible(!iconName.empty());
    widget->iconClicked.connect([this] { clicked.emit(true); });
    widget->labelClicked.connect([this] {
        // Clickability is tested at the time of the click, so a later setLabelClickable takes
        // effect without reconnecting. Clicks on the icon have no such test.
        if (auto* current = buttonWidget(); current && current->isLabelClickable())
            clicked.emit(true);
    });
    widget->toolTipRequested.connect([this] { toolTipRequested.emit(true); });
}

LabeledIconButtonImpl::~LabeledIconButtonImpl() = default;

uiplatform::qt::LabeledIconButtonQWidget* LabeledIconButtonImpl::buttonWidget() const
{
    return static_cast<uiplatform::qt::LabeledIconButtonQWidget*>(getHostedQWidget());
}

void LabeledIconButtonImpl::setText(const std::string& text)
{
    if (auto* widget = buttonWidget()) {
        widget->setText(text);
        // Hides the label for an empty text, matching how an empty icon name hides the icon.
        widget->setTextVisible(!text.empty());
    }
}

void LabeledIconButtonImpl::setIcon(const std::string& iconName)
{
    // Must be stored before applyStyle, which reads the member and not the parameter.
    m_iconName = iconName;
    // An empty name skips the styling: the old picture stays set but is hidden below. The next
    // non-empty name replaces it before the icon is shown again.
    if (!iconName.empty())
        applyStyle();
    if (auto* widget = buttonWidget())
        widget->setIconVisible(!iconName.empty());
}

void LabeledIconButtonImpl::setRightAligned(bool rightAligned)
{
    if (auto* widget = buttonWidget())
        widget->setRightAligned(rightAligned);
}

void LabeledIconButtonImpl::setElideMode(bool elide)
{
    if (auto* widget = buttonWidget())
        widget->setElideMode(elide);
}

void LabeledIconButtonImpl::setEnabled(bool enabled)
{
    if (auto* widget = buttonWidget()) {
        widget->setEnabled(enabled);
        // Comes after the state change, so that the styling is refreshed for the new state.
        polish();
    }
}

void LabeledIconButtonImpl::setDistributed(bool distributed)
{
    if (auto* widget = buttonWidget())
        widget->setDistributed(distributed);
}

void LabeledIconButtonImpl::setSelected(bool selected)
{
    if (auto* widget = buttonWidget())
        widget->setStyleState("marker_selected", selected);
}

void LabeledIconButtonImpl::setLabelClickable(bool clickable)
{
    if (auto* widget = buttonWidget())
        widget->setLabelClickable(clickable);
}

// Refreshes both icon sources from m_iconName. The sheet names are read at each call, so they must
// already be set.
void LabeledIconButtonImpl::applyStyle()
{
    auto* widget = buttonWidget();
    if (!widget)
        return;
    // The icon button's image is the style sheets' alias of the icon name.
    uiplatform::styles::StyleSheetReader::ApplyAliasImageStyle(widget, m_iconName, getStyleSheetFileName(),
                                                               getConfigStyleSheetFileName());
    // The icon folder's picture of that name, where it has one; without it
    // the button would draw nothing at all.
    QIcon icon;
    if (!m_iconName.empty()) {
        IResourceRenderer::Settings size;
        size.width = kLabeledIconButtonIconSize;
        size.height = kLabeledIconButtonIconSize;
        // The image lives only inside this if, so it is converted to a pixmap before it is
        // released. When nothing is rendered, icon stays null.
        if (const std::unique_ptr<IImage> image = IResourceRenderer::Render("svg", m_iconName, size, false))
            icon = QIcon(ImageConversion::ConvertToQPixmap(image.get()));
    }
    // Set even when null, which removes the picture of an earlier name and leaves the style sheet
    // image to show.
    widget->iconButton()->setIcon(icon);
    widget->iconButton()->setIconSize(QSize(kLabeledIconButtonIconSize, kLabeledIconButtonIconSize));
}

} // namespace kvon
