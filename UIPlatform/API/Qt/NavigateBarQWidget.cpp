/*
 * Builds a row of two label and button pairs and opens a popup for each pair. Both constructors go
 * through build(), which routes each press to a handler; the handlers end either in
 * showDropdown(), which shows the popup and then places it, or in labelPressed when that side's
 * button is hidden. The popups are held by guarded pointers and can be absent at any time, so each
 * use tests them first.
 */
#include <UIPlatform/API/Qt/NavigateBarQWidget.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kvon {

using uiplatform::coordinates::CoordUtils;
using uiplatform::coordinates::VirtualDesktop;
using uiplatform::qt::QElidePushButton;

namespace {
// Passing the widget to the constructor installs the layout on it, so `on` must not have a layout
// yet. The margins are zeroed because the style would otherwise supply its own.
QHBoxLayout* navigateBarQWidgetBox(QWidget* on, const char* name, int spacing)
{
    auto* layout = new QHBoxLayout(on);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

NavigateBarQWidget::NavigateBarQWidget(QWidget* parent)
    : QWidget(parent)
{
    build();
}

// The argument is not used: the widget starts without a Qt parent, and whoever creates it must
// give it one or delete it.
NavigateBarQWidget::NavigateBarQWidget(uiplatform::widget::UIObject*)
{
    build();
}

NavigateBarQWidget::~NavigateBarQWidget() = default;

void NavigateBarQWidget::build()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NavigateBarQWidget"));
    resize(300, 100);
    auto* outer = navigateBarQWidgetBox(this, "horizontalLayout_2", 0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("m_RowBackgroundWidget"));
    outer->addWidget(background);
    auto* inner = navigateBarQWidgetBox(background, "horizontalLayout_3", 0);
    auto* frame = new QFrame(background);
    frame->setObjectName(QStringLiteral("m_RowBackgroundFrame"));
    inner->addWidget(frame);
    m_childrenLayout = navigateBarQWidgetBox(frame, "m_ChildrenHorizontalLayout", 2);
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    m_leftLabel = new QElidePushButton(frame);
    m_leftLabel->setObjectName(QStringLiteral("m_selectedLeftItemLabel"));
    m_leftLabel->setFlat(true);
    m_childrenLayout->addWidget(m_leftLabel, 0, align);
    m_leftButton = new QPushButton(frame);
    m_leftButton->setObjectName(QStringLiteral("m_dropdownLeftButton"));
    m_childrenLayout->addWidget(m_leftButton, 0, align);
    m_arrow = new QPushButton(frame);
    m_arrow->setObjectName(QStringLiteral("m_arrow"));
    m_childrenLayout->addWidget(m_arrow, 0, align);
    m_rightLabel = new QElidePushButton(frame);
    m_rightLabel->setObjectName(QStringLiteral("m_selectedRightItemLabel"));
    m_rightLabel->setFlat(true);
    m_childrenLayout->addWidget(m_rightLabel, 0, align);
    m_rightButton = new QPushButton(frame);
    m_rightButton->setObjectName(QStringLiteral("m_dropdownRightButton"));
    m_childrenLayout->addWidget(m_rightButton, 0, align);
    // The expanding spacer takes all spare width, which keeps the labels and buttons packed at the
    // left.
    m_childrenLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Connected to pressed, not clicked, so a popup opens on mouse down without waiting for the
    // release.
    QObject::connect(m_leftButton, &QPushButton::pressed, this, [this] { onLeftDropdownButtonPressed(); });
    QObject::connect(m_rightButton, &QPushButton::pressed, this, [this] { onRightDropdownButtonPressed(); });
    QObject::connect(m_leftLabel, &QPushButton::pressed, this, [this] { onLeftLabelPressed(); });
    QObject::connect(m_rightLabel, &QPushButton::pressed, this, [this] { onRightLabelPressed(); });
}

// Replaces only the guarded pointer: a popup set earlier is neither hidden nor deleted here.
void NavigateBarQWidget::setLeftDropdownWidget(DropdownQWidget* popup)
{
    m_leftPopup = popup;
}

void NavigateBarQWidget::setRightDropdownWidget(DropdownQWidget* popup)
{
    m_rightPopup = popup;
}

void NavigateBarQWidget::hideLeftDropdown()
{
    if (m_leftPopup)
        m_leftPopup->hide();
}

void NavigateBarQWidget::hideRightDropdown()
{
    if (m_rightPopup)
        m_rightPopup->hide();
}

void NavigateBarQWidget::showDropdown(DropdownQWidget* popup, QPushButton* button)
{
    if (!popup || popup->isVisible())
        return;
    // Shown before it is placed, because the alignment reads the popup's width and size, which Qt
    // may still adjust on the first show.
    popup->show();
    alignDropdownWidget(popup, button);
}

// Places the popup under the button at one of two corners, whichever leaves more of it on the
// button's screen. With a button at x 100, 20 wide, a popup 200 wide and an anchor button 60 wide,
// cornerA has x 120 - 200 = -80 (right edges flush) and cornerB has x 120 - 60 = 60 (the popup
// runs on to the right), both in the parent's coordinates before mapping.
void NavigateBarQWidget::alignDropdownWidget(DropdownQWidget* popup, QPushButton* button)
{
    if (!popup || !button)
        return;
    const QRect geometry = button->geometry();
    QWidget* base = button->parentWidget();
    const QPoint centre = base->mapToGlobal(geometry.center());
    const BBox<2, int> available =
        VirtualDesktop::ScreenAt(Vec<2, int>(centre.x(), centre.y()), true).desktopAvailableBounds();
    // Computed by hand because QRect::right() and bottom() lie one pixel inside: x 100 and width
    // 20 give 120 here, but right() would give 119.
    const int right = geometry.x() + geometry.width();
    const int bottom = geometry.y() + geometry.height();
    const QPoint cornerA = base->mapToGlobal(QPoint(right - popup->width(), bottom));
    const QPoint cornerB = base->mapToGlobal(QPoint(right - popup->anchorButton()->width(), bottom));
    const auto box = [popup](const QPoint& corner) { return CoordUtils::ToBBox2i32(QRect(corner, popup->size())); };
    // On equal overlap, as when both places fit completely, cornerA wins. The corners are global,
    // which is what move() expects of a top-level widget.
    popup->move(CoordUtils::OverlapArea(box(cornerA), available) >= CoordUtils::OverlapArea(box(cornerB), available)
                    ? cornerA
                    : cornerB);
}

void NavigateBarQWidget::onLeftDropdownButtonPressed()
{
    if (m_leftPopup && !m_leftPopup->isVisible())
        showDropdown(m_leftPopup.data(), m_leftButton);
}

void NavigateBarQWidget::onRightDropdownButtonPressed()
{
    if (m_rightPopup && !m_rightPopup->isVisible())
        showDropdown(m_rightPopup.data(), m_rightButton);
}

// A press on one side first closes the other side's popup. isHidden() reads the button's own
// state, so the choice does not depend on whether the bar itself is on screen. The value sent with
// labelPressed is true for the left side and false for the right.
void NavigateBarQWidget::onLeftLabelPressed()
{
    hideRightDropdown();
    if (!m_leftButton->isHidden())
        showDropdown(m_leftPopup.data(), m_leftButton);
    else
        labelPressed.emit(true, true);
}

void NavigateBarQWidget::onRightLabelPressed()
{
    hideLeftDropdown();
    if (!m_rightButton->isHidden())
        showDropdown(m_rightPopup.data(), m_rightButton);
    else
        labelPressed.emit(true, false);
}

void NavigateBarQWidget::setSelectedItemLabelText(QElidePushButton* label, const std::string& text)
{
    const QString value = QString::fromStdString(text);
    label->setText(value);
    // The tooltip gets the full string, so it stays readable when the label has no room for it.
    label->setToolTip(value);
}

void NavigateBarQWidget::setSelectedLeftItemLabelText(const std::string& text)
{
    setSelectedItemLabelText(m_leftLabel, text);
}

void NavigateBarQWidget::setSelectedRightItemLabelText(const std::string& text)
{
    setSelectedItemLabelText(m_rightLabel, text);
}

// Spans the labels that have text, in the coordinates of the inner frame. A left label at (0, 0)
// sized 80x20 and a right one at (110, 0) sized 60x20 give (0, 0) sized 170x20. With both texts
// empty the result is a null rectangle.
QRect NavigateBarQWidget::getVisibleContentGeometry() const
{
    QRect result;
    if (!m_leftLabel->plainText().isEmpty())
        result = m_leftLabel->geometry();
    if (!m_rightLabel->plainText().isEmpty())
        result.setBottomRight(m_rightLabel->geometry().bottomRight());
    return result;
}

} // namespace kvon
