/*
 * Shows validator messages in a tip whose arrow points at an input. showErrortip remembers the
 * widget, collects its results, picks the style sheet, sets the text, and only then calls place,
 * which measures the finished tip and positions both it and the arrow. From then on eventFilter
 * drives the tip: moves of the input's window place it again, while focus, activation and mouse
 * events keep it, fade it or close it. The widget is not owned; its destroying signal clears the
 * pointer, so the other methods have to cope with a null widget.
 */
#include <UIPlatform/API/ErrortipImpl.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/WidgetImpl.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Platform/Properties/IValidator.h>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kvon {

using Platform::Properties::IValidator;
using uiplatform::coordinates::CoordUtils;
using uiplatform::coordinates::VirtualDesktop;
using uiplatform::widget::UIObject;
using uiplatform::widget::Widget;

ErrortipImpl::ErrortipImpl(bool clickThrough)
    : TipBaseImpl(clickThrough)
{
    setObjectName(QStringLiteral("Errortip"));
    resize(180, 54);

    QVBoxLayout* verticalLayout = buildTextForm(QLayout::SetFixedSize);

    // The arrow under the frame; the invisible positioner before it sets how
    // far from the left edge it points.
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("m_bottom"));
    auto* bottomLayout = new QHBoxLayout(m_bottom);
    bottomLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_positioner = new QPushButton(m_bottom);
    m_positioner->setObjectName(QStringLiteral("m_positioner"));
    m_positioner->setFlat(true);
    m_positioner->setSizePolicy(QSizePolicy::Fixed, m_positioner->sizePolicy().verticalPolicy());
    m_positioner->setMaximumHeight(1);
    m_positioner->setIcon(QIcon());
    // The tip's buttons must not take the focus: a FocusOut on the input makes eventFilter close
    // the tip.
    m_positioner->setFocusPolicy(Qt::NoFocus);
    bottomLayout->addWidget(m_positioner);
    m_anchorButton = new QPushButton(m_bottom);
    m_anchorButton->setObjectName(QStringLiteral("m_anchor"));
    m_anchorButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_anchorButton->setIcon(QIcon());
    m_anchorButton->setFocusPolicy(Qt::NoFocus);
    bottomLayout->addWidget(m_anchorButton);
    // The stretch on the right takes up the spare width, so the arrow sits directly after the
    // positioner and the positioner's width alone decides where it points.
    bottomLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(m_bottom);

    pointArrowAt(0);
    uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"Errortip.qss", std::wstring());
}

ErrortipImpl::~ErrortipImpl()
{
    // Ends the subscription whose handler captures this tip, so a widget that outlives the tip
    // cannot call into it.
    forgetWidget();
}

void ErrortipImpl::forgetWidget()
{
    // Never waits: this also runs inside the widget's own notification.
    m_widgetDestroying.disconnect(false);
    m_widgetDestroying = signals::connection();
    m_widget = nullptr;
    // The ancestor list belongs to the old widget; clearing the flag with it makes the next Move
    // event collect the new chain.
    m_ancestors.clear();
    m_ancestorsCollected = false;
}

QWidget* ErrortipImpl::targetQWidget() const
{
    return m_widget ? m_widget->getQWidget() : nullptr;
}

bool ErrortipImpl::isTargetOrInside(QObject* object) const
{
    QWidget* target = targetQWidget();
    // The type test has to come before the static_cast, since an event filter may also be handed
    // objects that are not widgets. Qt's isAncestorOf stays within one window, so a separate popup
    // window of the input counts as outside.
    if (!target || !object || !object->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(object);
    return widget == target || target->isAncestorOf(widget);
}

void ErrortipImpl::showErrortip(const Widget* widget)
{
    // The old subscription goes first; otherwise the destruction of the previous widget would
    // later clear and close a tip that already points at another one.
    if (m_widget)
        forgetWidget();
    m_widget = widget;
    if (!widget)
        return;
    // The tip only reads the widget; the notification is the one member it
    // must subscribe to.
    m_widgetDestroying = const_cast<Widget*>(widget)->destroying.connect([this](UIObject*) {
        // The pointer is cleared before closing, so code that runs during the close no longer
        // finds the dying widget.
        forgetWidget();
        close();
    });

    const std::shared_ptr<Widget::Property> property = widget->value();
    if (!property)
        return;
    std::vector<IValidator::TraceEntry> results;
    IValidator::TraceAndCollect(property.get(), &results);

    QStringList messages;
    bool anyError = false;
    bool anyWarning = false;
    for (const IValidator::TraceEntry& result : results) {
        // Messages may quote what the user typed: shown as text, one per line.
        if (!result.second.empty())
            messages << QString::fromStdString(result.second).toHtmlEscaped();
        // The values are tested as bit flags, and a result with both bits counts as an error. A
        // result without a message still takes part in choosing the look.
        if (result.first & IValidator::Error)
            anyError = true;
        else if (result.first & IValidator::Warning)
            anyWarning = true;
    }
    // Joined after the escaping, so these line breaks stay markup while a "<" inside a message is
    // shown as a character.
    const QString text = messages.join(QStringLiteral("<br>"));
    // With no message, the tip's text and visibility are left as they are, and the widget stays
    // remembered.
    if (text.isEmpty())
        return;

    // The worst result sets the look, whatever the order of the results.
    const bool warning = anyWarning && !anyError;
    uiplatform::styles::StyleSheetReader::ApplyStyle(this, warning ? L"Warningtip.qss" : L"Errortip.qss",
                                                     std::wstring());
    // The positioner still has the width of the last placing, which counts in the size hint.
    // Setting it to zero lets the new text determine the width that place measures.
    pointArrowAt(0);
    m_contents->setText(text);
    WidgetImpl::ForceUpdate(this);
    place();
    show();
}

void ErrortipImpl::place()
{
    if (!m_widget)
        return;
    QWidget* target = targetQWidget();
    // An input made of several Qt widgets is narrowed to the part being edited: the focused
    // descendant, else the first line edit found inside. If there is neither, target becomes null
    // and the bounds of the whole widget serve as the anchor.
    if (target && !target->hasFocus()) {
        QWidget* focus = QApplication::focusWidget();
        target = focus && target->isAncestorOf(focus) ? focus : target->findChild<QLineEdit*>();
    }
    const BBox<2, int> anchor = target
                                    ? CoordUtils::ToBBox2i32(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()))
                                    : m_widget->getBounds();
    if (anchor.isEmpty())
        return;
    const int left = anchor.min.x;
    const int top = anchor.min.y;
    const int right = anchor.max.x;
    const int bottom = anchor.max.y;
    // Kept in screen coordinates, because eventFilter compares it with the global mouse position.
    setAnchor(QRect(left, top, right - left, bottom - top));

    // Centred on the anchor, 2 pixels above it.
    const QSize size = sizeHint();
    const int centreX = (left + right) / 2;
    // For an anchor from y 100 to 120 and a tip 54 high this gives 110 - 10 - 54 - 2 = 44, so the
    // tip ends at 98.
    const int boxTop = (top + bottom) / 2 - (bottom - top) / 2 - size.height() - 2;
    const BBox<2, int> box(Vec<2, int>(centreX - size.width() / 2, boxTop),
                           Vec<2, int>(centreX + size.width() / 2, boxTop + size.height()));
    const BBox<2, int> bounds = VirtualDesktop::ScreenAt(anchor, true).desktopAvailableBounds();
    const BBox<2, int> placed = CoordUtils::MoveBoxIntoBox(box, bounds);
    move(placed.min.x, placed.min.y);

    // The arrow aims at three quarters of the anchor's width, measured from where the tip really
    // ended up, so a shift to fit the screen does not misdirect it. With an anchor from x 200 to
    // 300 and the tip at 190, the centre is 200 + 75 - 190 = 85.
    pointArrowAt(left + (right - left) * 3 / 4 - placed.min.x);
}

void ErrortipImpl::pointArrowAt(int centre)
{
    const int half = m_anchorButton->sizeHint().width() / 2;
    const int width = sizeHint().width();
    // The lower limit is applied last, so the positioner's width cannot become negative even if
    // the tip is narrower than the arrow. With half 8 and width 120, a centre of 200 becomes 112
    // and the positioner 104 wide; a centre of 0 gives width 0.
    const int clamped = std::max(half, std::min(centre, width - half));
    m_positioner->setFixedWidth(clamped - half);
}

bool ErrortipImpl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton && getAnchor().contains(mouse->globalPos())) {
            cancelClose();
        } else {
            // While the input is being typed into, the tip stays.
            QWidget* target = targetQWidget();
            // Qt's focusWidget is the child that last asked for the focus, which need not hold it
            // now, hence the additional hasFocus test below.
            QWidget* focus = target ? target->focusWidget() : nullptr;
            if (!target || !(target->hasFocus() || (focus && focus->hasFocus())))
                fadeOut();
        }
        break;
    }
    case QEvent::FocusIn:
        if (isTargetOrInside(watched))
            cancelClose();
        break;
    case QEvent::FocusOut:
        if (isTargetOrInside(watched))
            close();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        close();
        break;
    case QEvent::Move: {
        // The chain is walked once per widget, not on each Move event. The guarded pointers turn
        // null when an ancestor is deleted and then match no watched object. Without a widget the
        // flag stays false, so collecting is tried again later.
        if (!m_ancestorsCollected) {
            for (QObject* object = targetQWidget(); object; object = object->parent())
                m_ancestors.append(QPointer<QObject>(object));
            m_ancestorsCollected = m_widget != nullptr;
        }
        for (const QPointer<QObject>& ancestor : qAsConst(m_ancestors)) {
            if (ancestor == watched) {
                place();
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    // Skips the tooltip rules of the base; never consumes.
    return UIPlatformFadingQWindow::eventFilter(watched, event);
}

} // namespace kvon
