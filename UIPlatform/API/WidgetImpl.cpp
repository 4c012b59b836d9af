/*
 * Drives the Qt widget behind a Widget through the virtual getQWidget, asking for it anew instead
 * of caching the pointer, since it may be null. Visibility wanted by the program is kept here,
 * apart from what Qt shows. A style change goes through polish, which applies it at once while
 * painting is on and otherwise sets m_polishPending; setSuspended settles that debt through
 * repolish just before painting resumes. Tooltip state lives in dynamic properties on the Qt
 * widget itself, so it also works for a widget passed in by the caller.
 */
#include "WidgetImpl.h"

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMainWindow>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace kvon {

namespace {
const char kWidgetUriProperty[] = "uiplatform_uri";
const char kWidgetAutoTooltipProperty[] = "uiplatform_autotooltip";
const char kWidgetTooltipPositioningProperty[] = "uiplatform_tooltippositioning";

// Makes Qt evaluate property selectors of the style sheets again.
void widgetRestyle(QWidget* widget)
{
    widget->setStyle(widget->style());
}
} // namespace

// Only stores the names. Nothing is applied yet, because a virtual getQWidget call made here could
// not reach the subclass, and an empty configuration name stays empty until setStyleSheetFileName
// replaces it.
WidgetImpl::WidgetImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName)
    : m_styleSheetFileName(styleSheetFileName)
    , m_configStyleSheetFileName(configStyleSheetFileName)
{
}

WidgetImpl::~WidgetImpl() = default;

void WidgetImpl::setURI(const std::string& uri)
{
    UIObjectImpl::setURI(uri);
    // The URI is copied to the Qt widget only if one exists at this moment; a widget created later
    // does not receive it from here.
    if (QWidget* widget = getQWidget())
        widget->setProperty(kWidgetUriProperty, QString::fromStdString(uri));
}

QWidget* WidgetImpl::getQWidget() const
{
    return nullptr;
}

void WidgetImpl::onParentLayoutChanged()
{
    updateUI();
}

void WidgetImpl::setExplicitlyVisible(bool visible)
{
    // Listeners hear only real changes: calling show() twice emits once, and the first show()
    // emits nothing because the flag starts as true.
    if (m_explicitlyVisible == visible)
        return;
    m_explicitlyVisible = visible;
    explicitVisibilityChanged.emit(true, visible);
}

void WidgetImpl::show(const Vec<2, int>& position)
{
    // Moving first keeps the widget from appearing briefly at its old place.
    setPosition(position);
    show();
}

void WidgetImpl::show()
{
    setExplicitlyVisible(true);
    if (QWidget* widget = getQWidget())
        widget->show();
}

void WidgetImpl::hide()
{
    setExplicitlyVisible(false);
    if (QWidget* widget = getQWidget())
        widget->hide();
}

void WidgetImpl::setVisible(bool visible)
{
    // Does not go through the virtual show() and hide(), so a subclass that overrides those is not
    // called from here.
    setExplicitlyVisible(visible);
    if (QWidget* widget = getQWidget())
        widget->setVisible(visible);
}

bool WidgetImpl::isVisible() const
{
    const QWidget* widget = getQWidget();
    // Qt also reports false when a parent is hidden. A control the program never hid, inside a
    // hidden window, is therefore neither visible here nor hidden by isHidden.
    return widget && widget->isVisible();
}

bool WidgetImpl::isHidden() const
{
    return !m_explicitlyVisible;
}

BBox<2, int> WidgetImpl::getBounds() const
{
    const QWidget* widget = getQWidget();
    if (!widget)
        return BBox<2, int>();
    QRect frame = widget->frameGeometry();
    // Qt gives a child's frame relative to its parent but a window's frame in screen coordinates,
    // even if the window has a parent. A child at (10, 20) in a parent whose origin is at (100,
    // 200) on screen moves to (110, 220); a window must not be shifted.
    if (widget->parentWidget() && !widget->isWindow())
        frame.moveTopLeft(widget->parentWidget()->mapToGlobal(frame.topLeft()));
    return uiplatform::coordinates::CoordUtils::ToBBox2i32(frame);
}

void WidgetImpl::setPosition(const Vec<2, int>& position)
{
    if (QWidget* widget = getQWidget())
        widget->move(position[0], position[1]);
}

const std::wstring& WidgetImpl::getStyleSheetFileName() const
{
    return m_styleSheetFileName;
}

const std::wstring& WidgetImpl::getConfigStyleSheetFileName() const
{
    return m_configStyleSheetFileName;
}

void WidgetImpl::applyStyle()
{
    uiplatform::styles::StyleSheetReader::ApplyStyle(getQWidget(), m_styleSheetFileName, m_configStyleSheetFileName);
    m_polishPending = false;
}

void WidgetImpl::repolish()
{
    if (m_polishPending)
        applyStyle();
}

void WidgetImpl::polish()
{
    const QWidget* widget = getQWidget();
    // Qt switches updates off for the children of a suspended widget too, so a control inside a
    // suspended container also takes the deferring branch.
    if (!widget || widget->updatesEnabled())
        applyStyle();
    else
        m_polishPending = true;
}

void WidgetImpl::setStyleSheetFileName(const std::wstring& styleSheetFileName,
                                       const std::wstring& configStyleSheetFileName)
{
    m_styleSheetFileName = styleSheetFileName;
    m_configStyleSheetFileName = configStyleSheetFileName.empty() ? L"GlobalConfig.qss" : configStyleSheetFileName;
    polish();
}

void WidgetImpl::setConfigStyleSheetFileName(const std::wstring& configStyleSheetFileName)
{
    // Goes through the common setter so that the default for an empty name and the polish step
    // apply here as well.
    setStyleSheetFileName(m_styleSheetFileName, configStyleSheetFileName);
}

void WidgetImpl::resizeToMinimum()
{
    if (QWidget* widget = getQWidget())
        widget->adjustSize();
}

bool WidgetImpl::hasFocus() const
{
    const QWidget* widget = getQWidget();
    if (!widget)
        return false;
    if (widget->hasFocus())
        return true;
    // focusWidget returns the descendant that last asked for focus, even when focus is now
    // elsewhere, so that child has to be asked as well.
    const QWidget* focusChild = widget->focusWidget();
    return focusChild && focusChild->hasFocus();
}

bool WidgetImpl::isHovered() const
{
    const QWidget* widget = getQWidget();
    if (!widget)
        return false;
    const QPoint cursor = widget->mapFromGlobal(QCursor::pos());
    return QRect(QPoint(0, 0), widget->frameGeometry().size()).contains(cursor);
}

bool WidgetImpl::isSuspended() const
{
    const QWidget* widget = getQWidget();
    return widget && !widget->updatesEnabled();
}

void WidgetImpl::setSuspended(bool suspend, bool adjustSize)
{
    QWidget* widget = getQWidget();
    if (!widget)
        return;
    // The suspension is a plain flag, not a counter: one resume ends any number of suspends. Size
    // and style are settled before updates are enabled, so the user sees one repaint with the
    // final result.
    if (!suspend) {
        if (adjustSize)
            widget->adjustSize();
        // Painting is still off here, so a deferred style must be applied
        // outright rather than through polish().
        repolish();
    }
    widget->setUpdatesEnabled(!suspend);
}

void WidgetImpl::setStyleSheetProperty(const std::string& name, bool value, bool recursive)
{
    QWidget* widget = getQWidget();
    if (!widget)
        return;
    widget->setProperty(name.c_str(), value);
    if (recursive) {
        // findChildren descends the whole tree, not just direct children. Each widget is restyled
        // after its own property is set, as the selectors read the value at that time.
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->setProperty(name.c_str(), value);
            widgetRestyle(child);
        }
    }
    widgetRestyle(widget);
}

std::string WidgetImpl::_getToolTip(QWidget* widget) const
{
    const QWidget* target = widget ? widget : getQWidget();
    if (!target)
        return std::string();
    const QVariant automatic = target->property(kWidgetAutoTooltipProperty);
    // An invalid property means _setToolTip never ran on this widget, and true means it last ran
    // with an empty text. In both cases any text Qt holds was not set by the program and is not
    // reported.
    if (!automatic.isValid() || automatic.toBool())
        return std::string();
    return target->toolTip().toStdString();
}

bool WidgetImpl::_setToolTip(const std::string& text, QWidget* widget)
{
    QWidget* target = widget ? widget : getQWidget();
    if (!target)
        return false;
    target->setToolTip(QString::fromStdString(text));
    // Clearing the text hands the tooltip back to automatic handling: "Save" stores false, an
    // empty text stores true.
    target->setProperty(kWidgetAutoTooltipProperty, text.empty());
    return true;
}

void WidgetImpl::setToolTipPositionRelativeToMouse(bool relativeToMouse, QWidget* widget)
{
    if (QWidget* target = widget ? widget : getQWidget())
        target->setProperty(kWidgetTooltipPositioningProperty, relativeToMouse);
}

void WidgetImpl::ForceUpdate(QWidget* widget)
{
    if (!widget)
        return;
    // Children go first so that the size hints of the inner widgets are fresh when the layout
    // around them is computed.
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            ForceUpdate(static_cast<QWidget*>(child));
    if (QLayout* layout = widget->layout())
        InvalidateLayout(layout);
}

void WidgetImpl::InvalidateLayout(QLayout* layout)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // An item that is itself a layout is handled recursively; other items, such as widgets and
        // spacers, only drop their cached sizes. The activate call at the end then redoes this
        // layout at once instead of waiting for the event loop.
        if (QLayout* inner = item->layout())
            InvalidateLayout(inner);
        else
            item->invalidate();
    }
    layout->invalidate();
    layout->activate();
}

QMainWindow* WidgetImpl::mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QMainWindow"))
            return static_cast<QMainWindow*>(widget);
    return nullptr;
}

} // namespace kvon
