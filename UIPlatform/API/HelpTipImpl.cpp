/*
 * Hosts a complete UI widget in a frame and keeps the tip of a right-hand arrow at a screen point.
 * showHelpTip swaps the content, sizes the tip around it and places it; later size changes place
 * it again at the remembered point. The tip owns the hosted widget, and dropContent is the one
 * route by which it is released, whether through replacement, hiding or destruction.
 */
#include <UIPlatform/API/HelpTipImpl.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/WidgetImpl.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

using uiplatform::coordinates::CoordUtils;
using uiplatform::coordinates::VirtualDesktop;
using uiplatform::widget::Widget;

HelpTipImpl::HelpTipImpl(bool clickThrough)
    : TipBaseImpl(clickThrough)
{
    setObjectName(QStringLiteral("HelpTip"));
    resize(94, 162);

    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_contentFrame = new QFrame(this);
    m_contentFrame->setObjectName(QStringLiteral("m_contentFrame"));
    m_contentFrame->setFrameShape(QFrame::NoFrame);
    auto* contentLayout = new QVBoxLayout(m_contentFrame);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addWidget(m_contentFrame);

    // The arrow on the right; the invisible positioner above it sets its height.
    m_rightFrame = new QFrame(this);
    m_rightFrame->setObjectName(QStringLiteral("m_rightFrame"));
    m_rightFrame->setLayoutDirection(Qt::LeftToRight);
    auto* rightLayout = new QVBoxLayout(m_rightFrame);
    rightLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    rightLayout->setSpacing(0);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightPositioner = new QPushButton(m_rightFrame);
    m_rightPositioner->setObjectName(QStringLiteral("m_rightPositioner"));
    m_rightPositioner->setFlat(true);
    m_rightPositioner->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_rightPositioner->setMaximumWidth(1);
    // Neither arrow button accepts the focus, so clicking the arrow does not pull it away from
    // where the user is working.
    m_rightPositioner->setFocusPolicy(Qt::NoFocus);
    rightLayout->addWidget(m_rightPositioner);
    m_rightAnchor = new QPushButton(m_rightFrame);
    m_rightAnchor->setObjectName(QStringLiteral("m_rightAnchor"));
    m_rightAnchor->setFocusPolicy(Qt::NoFocus);
    rightLayout->addWidget(m_rightAnchor);
    // The stretch below absorbs the remaining height, which keeps the arrow directly under the
    // positioner.
    rightLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addWidget(m_rightFrame);

    uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"HelpTip.qss", std::wstring());
}

HelpTipImpl::~HelpTipImpl()
{
    // Before Qt deletes the frames, so that the hosted widget's owner
    // deletes its Qt widget, not the frame.
    dropContent();
}

void HelpTipImpl::dropContent()
{
    // Moved into a local first, so m_content is already null while the widget is being destroyed
    // and a nested call returns at once. The destruction happens when this local goes out of
    // scope, after the Qt widget has been detached.
    std::unique_ptr<Widget> content = std::move(m_content);
    if (!content)
        return;
    if (QWidget* widget = content->getQWidget()) {
        // Detached only while it still sits in this frame; a Qt widget that has been given another
        // parent is left there.
        if (widget->parentWidget() == m_contentFrame) {
            m_contentFrame->layout()->removeWidget(widget);
            widget->setParent(nullptr);
        }
    }
}

void HelpTipImpl::showHelpTip(const QPoint& point, const QRect& anchor, std::unique_ptr<Widget> content)
{
    // Null keeps what is hosted now, which is nothing once the tip has been hidden.
    if (content) {
        dropContent();
        if (QWidget* widget = content->getQWidget())
            m_contentFrame->layout()->addWidget(widget);
        m_content = std::move(content);
        // Puts the arrow about a third of the way down: a height hint of 162 gives a positioner of
        // 54.
        m_rightPositioner->setFixedHeight(sizeHint().height() / 3);
        adjustSize();
    }
    setAnchor(anchor);
    // The arrow's parts get their geometry now, not at the next show.
    WidgetImpl::ForceUpdate(this);
    // Needed even though adjustSize may already have placed the tip through resizeEvent, because
    // that call used the previous point.
    place(point);
    show();
}

void HelpTipImpl::place(const QPoint& point)
{
    // The point is stored as requested, before it is moved into the screen, so each later resize
    // starts from the original target.
    m_point = point;
    m_hasPoint = true;
    const Vec<2, int> at(point.x(), point.y());
    const BBox<2, int> bounds = VirtualDesktop::ScreenAt(at, true).desktopAvailableBounds();
    const Vec<2, int> inside = CoordUtils::MovePointIntoBox(at, bounds);
    // The right edge and the middle of the arrow land on the point. For point (500, 300), width
    // 94, positioner 54 and arrow height 20 the tip moves to (406, 236), and 236 + 54 + 10 is 300
    // again.
    move(inside.x - width(), inside.y - m_rightPositioner->height() - m_rightAnchor->height() / 2);
}

void HelpTipImpl::setVisible(bool visible)
{
    // The base hides the tip first, so the content is still in place until the window is gone from
    // view.
    TipBaseImpl::setVisible(visible);
    if (!visible)
        dropContent();
}

void HelpTipImpl::resizeEvent(QResizeEvent* event)
{
    TipBaseImpl::resizeEvent(event);
    // Resizes before the first placing have no point to keep; without the flag they would move the
    // tip to the default point (0, 0).
    if (m_hasPoint)
        place(m_point);
}

} // namespace kvon
