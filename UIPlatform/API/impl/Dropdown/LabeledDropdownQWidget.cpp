/*
 * Lays out the line and opens, places and closes the popup list for it. A press on the button or
 * on the selected text leads to onDropdownButtonPressed, which shows the popup and then aligns it
 * with the button. Two flags link the popup's focusLost signal to the next mouse press, so that a
 * click on the text that closes the list does not open it again at once. The list itself belongs
 * to someone else and is attached and detached through setDropdownWidget.
 */
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>

#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace kvon {

using uiplatform::coordinates::CoordUtils;
using uiplatform::coordinates::VirtualDesktop;
using uiplatform::dropdown::Dropdown;

LabeledDropdownQWidget::LabeledDropdownQWidget()
{
    // Object names are what Qt style sheets select by with "#name", so renaming one detaches its
    // rules.
    setObjectName(QStringLiteral("LabeledDropdownQWidget"));
    resize(400, 100);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new uiplatform::qt::QElideLabel(this);
    m_title->setObjectName(QStringLiteral("m_title"));
    m_title->setText(QCoreApplication::translate("LabeledDropdownQWidget", "m_title"));
    layout->addWidget(m_title);
    // The expanding spacer takes the free width, which keeps the title at the left and the
    // selected text next to the button.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_selected = new uiplatform::qt::QElideLabel(this);
    m_selected->setObjectName(QStringLiteral("m_selectedItemLabel"));
    m_selected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selected->setText(QCoreApplication::translate("LabeledDropdownQWidget", "m_selectedItemLabel"));
    layout->addWidget(m_selected);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("m_dropdownButton"));
    layout->addWidget(m_button);
    QObject::connect(m_button, &QPushButton::pressed, this, [this] { onDropdownButtonPressed(); });
}

LabeledDropdownQWidget::~LabeledDropdownQWidget()
{
    m_focusLost.disconnect(false);
}

void LabeledDropdownQWidget::setDropdownWidget(Dropdown* dropdown)
{
    // Dropping the old connection first makes repeated calls harmless, and a null list leaves the
    // line merely detached.
    m_focusLost.disconnect(false);
    m_dropdown = dropdown;
    m_hiddenByWidget = false;
    if (dropdown && dropdown->getImpl()->popup())
        m_focusLost = dropdown->getImpl()->popup()->focusLost.connect([this] { onFocusLost(); });
}

void LabeledDropdownQWidget::onFocusLost()
{
    // The cursor is mapped into the label's own coordinates, hence rect() here and geometry() in
    // mousePressEvent. Focus lost with the cursor over the label means that the user is probably
    // pressing it to close the list, so that press must not reopen it. A pending m_hiddenByWidget
    // suppresses this and is used up either way.
    if (m_selected->rect().contains(m_selected->mapFromGlobal(QCursor::pos())) && !m_hiddenByWidget)
        m_swallowNextPress = true;
    m_hiddenByWidget = false;
}

void LabeledDropdownQWidget::showDropdown()
{
    onDropdownButtonPressed();
}

void LabeledDropdownQWidget::onDropdownButtonPressed()
{
    if (!m_dropdown || m_dropdown->getVisible())
        return;
    // Alignment follows show(), so it works with the size the popup has once shown.
    m_dropdown->show();
    alignDropdownWidget();
}

void LabeledDropdownQWidget::hideDropdown()
{
    if (!m_dropdown || !m_dropdown->getVisible())
        return;
    m_dropdown->hide();
    m_hiddenByWidget = true;
}

void LabeledDropdownQWidget::setTitle(const std::string& title)
{
    m_title->setText(QString::fromStdString(title));
}

std::string LabeledDropdownQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void LabeledDropdownQWidget::setSelectedItemLabelText(const std::string& text)
{
    m_selected->setText(QString::fromStdString(text));
}

void LabeledDropdownQWidget::setEditable(bool editable)
{
    m_button->setEnabled(editable);
    m_selected->setEnabled(editable);
    m_title->setEnabled(editable);
}

bool LabeledDropdownQWidget::getEditable() const
{
    // The button stands for the whole line. Qt also reports it as disabled when a parent widget is
    // disabled, so this can be false after setEditable(true).
    return m_button->isEnabled();
}

void LabeledDropdownQWidget::mousePressEvent(QMouseEvent* event)
{
    // The flag covers a single press: it is cleared and the event ends here, without reaching the
    // base class.
    if (m_swallowNextPress) {
        m_swallowNextPress = false;
        return;
    }
    if (m_button->isEnabled() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) &&
        m_selected->geometry().contains(event->pos()))
        onDropdownButtonPressed();
    QWidget::mousePressEvent(event);
}

void LabeledDropdownQWidget::alignDropdownWidget()
{
    DropdownQWidget* popup = m_dropdown ? m_dropdown->getImpl()->popup() : nullptr;
    if (!popup)
        return;
    const QRect button = m_button->geometry();
    const QPoint centre = mapToGlobal(button.center());
    const BBox<2, int> available = VirtualDesktop::ScreenAt(Vec<2, int>(centre.x(), centre.y()), true).desktopAvailableBounds();
    // Both corners share the button's top. With a button at x 360, 40 wide, a popup 200 wide and
    // an anchor button 40 wide, A starts at 200 and ends at the button's right edge, while B
    // starts at 360 and extends to the right.
    const QPoint cornerA = mapToGlobal(QPoint(button.x() + button.width() - popup->width(), button.y()));
    const QPoint cornerB = mapToGlobal(QPoint(button.x() + button.width() - popup->anchorButton()->width(), button.y()));
    const auto box = [popup](const QPoint& corner) {
        return CoordUtils::ToBBox2i32(QRect(corner, popup->size()));
    };
    // The corner that leaves more of the popup on the screen wins, and a tie goes to A. In the
    // example, with the line at global x -250 and the screen starting at 0, A shows 150 of 200
    // pixels and B all 200, so B is taken.
    if (CoordUtils::OverlapArea(box(cornerA), available) >= CoordUtils::OverlapArea(box(cornerB), available)) {
        popup->move(cornerA);
        m_dropdown->setAnchor(Dropdown::AnchorPosition::Right, 0);
    } else {
        popup->move(cornerB);
        m_dropdown->setAnchor(Dropdown::AnchorPosition::Left, 0);
    }
}

} // namespace kvon
