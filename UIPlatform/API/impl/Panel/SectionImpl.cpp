/*
 * Keeps a section's widget in step with its rows, collapse state and marker. A click or
 * setCollapsed() toggles the collapse button, whose signal leads to onCollapseToggled() and from
 * there to updateUI(), which recomputes row visibility, style properties and scrolling, and asks
 * the parent panel about its bottom cap. Explicitly hidden rows stay in m_children but are kept
 * out of the layout, so an index in one need not match the other; insertAtVisiblePosition()
 * translates between them.
 */
#include <UIPlatform/API/impl/Panel/SectionImpl.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Qt/BaseQWidget.h>
#include <UIPlatform/API/Qt/SectionQScrollArea.h>
#include <UIPlatform/API/Qt/SectionQWidget.h>
#include <UIPlatform/API/Widget.h>

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace kvon {

namespace {
const char* const kSectionMarkerProperties[] = {"hasEdits", "hasPending", "hasWarnings", "hasErrors"};

// Setting the style a widget already has makes Qt polish it again, so that selectors testing the
// changed properties take effect.
void sectionRepolish(QWidget* widget)
{
    widget->setStyle(widget->style());
}
} // namespace

SectionImpl::SectionImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName)
    : ContainerWidgetImpl(std::wstring(), std::wstring())
    , m_widget(new SectionQWidget(this))
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"panel/Section.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    // The button is also the context object, so the connection ends with it. The signal fires on a
    // change of state only, so setCollapsed() with the current state triggers nothing.
    QObject::connect(getSectionQWidget()->getCollapseButton(), &QAbstractButton::toggled,
                     getSectionQWidget()->getCollapseButton(), [this](bool checked) { onCollapseToggled(checked); });
}

SectionImpl::~SectionImpl()
{
    SectionQWidget* widget = getSectionQWidget();
    m_widget.reset();
    delete widget;
    collapsing.disconnect_all(false);
    collapsed.disconnect_all(false);
}

SectionQWidget* SectionImpl::getSectionQWidget() const
{
    return static_cast<SectionQWidget*>(m_widget.obj());
}

QWidget* SectionImpl::getQWidget() const
{
    return getSectionQWidget();
}

QLayout* SectionImpl::getLayout() const
{
    SectionQWidget* widget = getSectionQWidget();
    return widget ? widget->getChildrenVerticalLayout() : nullptr;
}

void SectionImpl::setTitle(const std::string& title)
{
    if (SectionQWidget* widget = getSectionQWidget())
        widget->setTitle(title);
}

void SectionImpl::setCollapsed(bool collapsedNow)
{
    if (SectionQWidget* widget = getSectionQWidget())
        widget->getCollapseButton()->setChecked(collapsedNow);
}

void SectionImpl::setCollapsedButtonToolTip(const std::string& toolTip)
{
    if (SectionQWidget* widget = getSectionQWidget())
        widget->getCollapseButton()->setToolTip(QString::fromStdString(toolTip));
}

void SectionImpl::setShowTitleBar(bool show)
{
    if (m_showTitleBar == show)
        return;
    m_showTitleBar = show;
    updateUI();
}

bool SectionImpl::isCollapsed() const
{
    SectionQWidget* widget = getSectionQWidget();
    return widget && widget->getCollapseButton()->isChecked();
}

bool SectionImpl::rowsNeedScrolling() const
{
    SectionQWidget* widget = getSectionQWidget();
    return widget && widget->getScrollArea()->exceedsMaximumHeight();
}

void SectionImpl::ensureChildVisible(const WidgetPtr& child)
{
    SectionQWidget* widget = getSectionQWidget();
    if (!widget || !child || !child->getQWidget())
        return;
    widget->getScrollArea()->ensureWidgetVisible(child->getQWidget(), 50, 50);
}

// Listeners of the first signal still find the rows as they were, although isCollapsed() already
// gives the new state. Listeners of the last one find the rows updated and the layout change
// announced.
void SectionImpl::onCollapseToggled(bool collapsedNow)
{
    collapsing.emit(true, collapsedNow);
    updateUI();
    // The panel re-evaluates its caps and size.
    layoutChanged.emit(true);
    collapsed.emit(true, collapsedNow);
}

void SectionImpl::updateUI()
{
    SectionQWidget* widget = getSectionQWidget();
    if (!widget)
        return;
    QVBoxLayout* rows = widget->getChildrenVerticalLayout();
    const bool collapsedNow = isCollapsed();
    const bool last = widget->isLastSection();
    // Without a parent, or with one that is not a panel, the section counts as having no bottom
    // cap below it.
    auto* panel = dynamic_cast<uiplatform::panel::Panel*>(getParent());
    const bool capNeeded = panel && panel->getBottomCapNeeded();
    const int count = rows->count();

    QFrame* titleBar = widget->getTitleBar();
    // The title bar ends the whole panel only if no row shows beneath it: the last section,
    // collapsed or without rows, and no cap.
    titleBar->setProperty("titleBarIsLastElement", last && (collapsedNow || count == 0) && !capNeeded);
    titleBar->setProperty("sectionCollapsed", collapsedNow);

    for (int i = count - 1; i >= 0; --i) {
        if (QWidget* row = rows->itemAt(i)->widget())
            row->setVisible(!collapsedNow);
    }
    for (int i = 0; i < count; ++i) {
        auto* row = dynamic_cast<BaseQWidget*>(rows->itemAt(i)->widget());
        if (!row)
            continue;
        QFrame* background = row->getBackgroundFrame();
        // The layout index is used, so hidden rows do not disturb the alternation: with A shown, B
        // hidden and C shown, A has index 0 and C index 1.
        background->setProperty("isRowIndexPair", i % 2 == 0);
        background->setProperty("lastRowInLastSectionAndNoBottomCap", last && !capNeeded && i == count - 1);
        sectionRepolish(background);
    }
    titleBar->setVisible(m_showTitleBar);
    // Asked only after the loop above has shown or hidden the rows, so that the answer fits the
    // new state.
    widget->setVerticalScrollBarNeeded(rowsNeedScrolling());
    polish();
    widget->adjustSize();
}

// Counts the children ahead of this one that are not hidden. With A shown, B hidden and C to be
// placed, C goes to position 1, though its index among the children is 2. A child missing from
// m_children would go after all the shown ones.
void SectionImpl::insertAtVisiblePosition(const WidgetPtr& child)
{
    QVBoxLayout* rows = static_cast<QVBoxLayout*>(getLayout());
    QWidget* item = child ? child->getQWidget() : nullptr;
    if (!rows || !item)
        return;
    int position = 0;
    for (const WidgetPtr& other : m_children) {
        if (other == child)
            break;
        if (!other->isHidden())
            ++position;
    }
    rows->insertWidget(position, item, 0, Qt::AlignTop);
}

void SectionImpl::onChildAdded(const WidgetPtr& child)
{
    // A row that starts hidden gets only the base's handling here; its widget enters the layout
    // once it is made visible.
    if (child && !child->isHidden()) {
        if (QWidget* item = child->getQWidget())
            static_cast<QVBoxLayout*>(getLayout())->addWidget(item, 0, Qt::AlignTop);
    }
    ContainerWidgetImpl::onChildAdded(child);
}

// A removed row leaves the layout too; otherwise its widget stays shown
// among the rows that replaced it.
void SectionImpl::onChildRemoved(const WidgetPtr& child)
{
    if (QWidget* item = child ? child->getQWidget() : nullptr) {
        // A hidden row is not in the layout, so its index is -1 and there is nothing to take out.
        if (QLayout* rows = getLayout(); rows && rows->indexOf(item) >= 0) {
            rows->removeWidget(item);
            // Removing a widget from a layout leaves its Qt parent unchanged. Clearing the parent
            // hides the row and keeps Qt from deleting it together with the section's widget.
            item->setParent(nullptr);
        }
    }
    ContainerWidgetImpl::onChildRemoved(child);
}

void SectionImpl::onChildInserted(int index, const WidgetPtr& child)
{
    Q_UNUSED(index); // the place among the rows that show counts, not the index
    if (child && !child->isHidden())
        insertAtVisiblePosition(child);
    // The base's subscriptions, without adding the widget a second time.
    ContainerWidgetImpl::onChildAdded(child);
}

// A hidden row is taken out of the layout rather than just made invisible, because updateUI()
// calls setVisible(true) on each row widget it finds there while the section is expanded. The
// layout must therefore be changed before updateUI() runs, which also renumbers the alternating
// backgrounds.
void SectionImpl::onChildExplicitVisibilityChanged(const WidgetPtr& child, bool visible)
{
    if (visible) {
        insertAtVisiblePosition(child);
    } else if (QWidget* item = child ? child->getQWidget() : nullptr) {
        getLayout()->removeWidget(item);
        item->setParent(nullptr);
    }
    updateUI();
    layoutChanged.emit(true);
    resizeToMinimum();
    applyStyle();
}

void SectionImpl::onMarkerChanged(int marker)
{
    SectionQWidget* widget = getSectionQWidget();
    if (!widget)
        return;
    QWidget* statusBar = widget->getStatusBarCenter();
    // Marker 2 turns on "hasPending" alone; 0 turns all four off.
    for (int i = 0; i < 4; ++i)
        statusBar->setProperty(kSectionMarkerProperties[i], marker == i + 1);
    polish();
}

} // namespace kvon
