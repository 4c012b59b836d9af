/*
 * Docks panels into one column widget and reports the column's user actions as the stack's own
 * signals. Three orders have to agree: the entries in m_panels, the widgets in the column, and the
 * panels' sort keys. swallow puts a panel at a position in all three, swap and resort keep them in
 * step afterwards, and findReference turns a screen point into the reference and side that swallow
 * takes. release, onPanelDestroyed and the destructor undo docking the same way: cut the entry's
 * connections, then Float the widget back into its own window. Visibility and asset name edits go
 * through the owner object, which may refuse them.
 */
#include <UIPlatform/API/impl/Stack/StackImpl.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>
#include <UIPlatform/API/Qt/StackQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Stack/AnalysisHubImpl.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Platform/Log.h>

#include <QLayout>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace kvon::uiplatform::stack {

using kvon::Platform::Properties::Property;

namespace {

// "<message> <seconds>" with the monotonic clock, so show and hide times
// can be told apart in the log.
void stackImplLogTimestamp(const char* message)
{
    if (!Log::DoAdd(Log::TaskStart))
        return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::wostringstream text;
    // The classic locale keeps the decimal point a dot and adds no digit grouping, whatever the
    // global locale is.
    text.imbue(std::locale::classic());
    text << message << L' ' << std::fixed << std::setprecision(3) << seconds;
    Log::Add(Log::TaskStart, text.str(), __FILE__, __LINE__, "`anonymous-namespace'::LogTimestamp");
}

void stackImplLogError(const char* message, const char* function)
{
    // Each char is widened by itself, which is right for ASCII messages.
    if (Log::DoAdd(Log::Error))
        Log::Add(Log::Error, std::wstring(message, message + std::char_traits<char>::length(message)), __FILE__,
                 __LINE__, function);
}

// Non-empty, only a to z, not ending in "a": room below it stays.
bool stackImplWellFormedKey(const std::string& key)
{
    // No a-to-z string sorts between "b" and "ba", so a key such as "ba" could leave no gap for a
    // panel docked later.
    if (key.empty() || key.back() == 'a')
        return false;
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

StackImpl::StackImpl(std::shared_ptr<widget::Widget> root)
    : WidgetImpl(std::wstring(), std::wstring())
{
    m_column = new StackQWidget(root);
    root.reset();
    m_analysisHubImpl = std::make_unique<AnalysisHubImpl>(m_column->hubArea());

    setStyleSheetFileName(L"stack/Stack.qss", L"stack/StackConfig.qss");

    StackQWidget* column = m_column.data();
    // The column is the context object, so Qt drops this connection when the column is destroyed.
    QObject::connect(column, &StackQWidget::assetNameEdited, column,
                     [this](std::string name) { onAssetNameEdited(name); }, Qt::DirectConnection);

    signals::connections& c = m_columnConnections;
    // These lambdas hold a bare this, so their connections are collected for the destructor to cut
    // before it starts moving panels.
    c += column->visibilityChanging.connect(
        [this](bool visible, bool* cancel) { onVisibilityChanging(visible, cancel); });
    c += column->moveFinished.connect(
        [this](const QPoint& point) { moveFinished.emit(true, Vec<2, int>(point.x(), point.y())); });
    c += column->geometryChanged.connect([this] {
        applyStyle();
        geometryChanged.emit(true);
    });
    c += column->manageButtonToggled.connect([this](bool checked) { manageButtonToggled.emit(true, checked); });
    c += column->autoHideButtonToggled.connect([this](bool checked) { autoHideButtonToggled.emit(true, checked); });
    c += column->navigationItemSelected.connect(
        [this](const std::string& key) { navigationItemSelected.emit(true, key); });
    c += column->manageModeCancelClicked.connect([this] { manageModeCancelClicked.emit(true); });
    c += column->manageModeSaveClicked.connect([this] { manageModeSaveClicked.emit(true); });
    c += column->manageModeResetClicked.connect([this] { manageModeResetClicked.emit(true); });
}

// The order matters: column signals are cut first so that hiding panels can't call back in, then
// the panels are moved out, and the column is deleted after that, because a Qt parent deletes its
// remaining children.
StackImpl::~StackImpl()
{
    signals::disconnect_all(m_columnConnections, true);
    // Docked panels outlive the stack: each goes back into its own window,
    // floating and hidden; the panels are not told, so a stack made later
    // docks them again by "in_stack" and their keys.
    for (Entry& entry : m_panels) {
        DropEntry(entry);
        if (entry.widget)
            entry.widget->setVisible(false);
        Float(entry.widget.data());
    }
    m_panels.clear();
    // The hub was built on the column's hub area, so it goes before the column. If it was taken
    // earlier, the pointer is null and this does nothing.
    m_analysisHubImpl.reset();
    // Whatever else sits in the panel layout the column leaves without a parent.
    delete m_column.data();
    moveFinished.disconnect_all(false);
    geometryChanged.disconnect_all(false);
    manageButtonToggled.disconnect_all(false);
    autoHideButtonToggled.disconnect_all(false);
    navigationItemSelected.disconnect_all(false);
    manageModeCancelClicked.disconnect_all(false);
    manageModeSaveClicked.disconnect_all(false);
    manageModeResetClicked.disconnect_all(false);
}

QWidget* StackImpl::getQWidget() const
{
    return m_column.data();
}

StackQWidget* StackImpl::getStackQWidget() const
{
    return m_column.data();
}

// Passes ownership to the caller. The member is null from then on, so a second call returns null.
std::unique_ptr<AnalysisHubImpl> StackImpl::takeAnalysisHubImpl()
{
    return std::move(m_analysisHubImpl);
}

void StackImpl::show()
{
    // Set while onVisibilityChanging writes the owner's "visible" property. A show() called in
    // answer to that write returns here, since the column is already changing.
    if (m_changingVisibility)
        return;
    WidgetImpl::show();
    stackImplLogTimestamp("[stack has been shown]");
}

void StackImpl::hide()
{
    if (m_changingVisibility)
        return;
    WidgetImpl::hide();
    stackImplLogTimestamp("[stack has been hidden]");
}

void StackImpl::applyStyle()
{
    // The base call comes first, so the strip gets the sheet the column has afterwards.
    WidgetImpl::applyStyle();
    // The hover strip is styled by the column's own sheet.
    if (m_column)
        if (QWidget* strip = m_column->hoverStrip())
            strip->setStyleSheet(m_column->styleSheet());
}

// Carries a visibility change of the column over to the owner's "visible" property. A value the
// property doesn't validate is vetoed through cancel, which may be null. Without an owner or that
// property the change goes ahead untouched.
void StackImpl::onVisibilityChanging(bool visible, bool* cancel)
{
    widget::UIObject* owner = getOwner();
    if (!owner)
        return;
    // Clears the flag on every way out, early returns and exceptions included; left set, it would
    // make show() and hide() do nothing.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } changing(m_changingVisibility);

    const std::shared_ptr<Property> property = owner->getProperty("visible");
    if (!property)
        return;
    if (!property->validateValue(Dom(visible))) {
        if (cancel)
            *cancel = true;
        return;
    }
    // Shown, the column takes its layout's size again: what opens beside
    // the docked column (the content browser) is placed from that size.
    setSuspended(!visible, true);
    // If the write fails, the suspended state follows what the property really holds: on a failed
    // show it still reads false, so the stack is suspended again.
    if (!property->setValue(Dom(visible)))
        setSuspended(!property->getValue().asBool(false), true);
}

void StackImpl::onAssetNameEdited(const std::string& name)
{
    auto* stack = dynamic_cast<Stack*>(getOwner());
    if (!stack)
        return;
    // A refused name is replaced in the column by the one the stack still has, so the edit field
    // doesn't keep the rejected text.
    if (!stack->setAssetName(Dom(name)) && m_column)
        m_column->setAssetName(stack->getAssetName());
}

// Docking.

void StackImpl::swallow(Panel* panel, Panel* reference, bool after)
{
    if (!panel || !m_column)
        return;
    // Used when there is neither a reference nor a well-formed key: the panel goes to the end or
    // the front and gets a new key.
    size_t position = after ? m_panels.size() : 0;
    bool newKey = true;
    if (reference) {
        size_t index = 0;
        if (!find(reference, &index)) {
            stackImplLogError("Panel that is being docked to is not part of the stack",
                              "kvon::uiplatform::stack::StackImpl::swallow");
            return;
        }
        position = after ? index + 1 : index;
    } else {
        // Without a reference, a well-formed key decides the place and after is ignored. Among
        // "b", "d", "f", a panel with "e" goes to index 2 and keeps its key. One with "d" also
        // goes to index 2, but as the key is taken it gets a new one between "d" and "f". Stopping
        // at the first greater key relies on m_panels being sorted.
        const std::string key = panel->getStackSortKey();
        if (stackImplWellFormedKey(key)) {
            newKey = false;
            position = m_panels.size();
            for (size_t i = 0; i < m_panels.size(); ++i) {
                const std::string docked = m_panels[i].panel->getStackSortKey();
                if (docked == key)
                    newKey = true;
                if (docked > key) {
                    position = i;
                    break;
                }
            }
        }
    }
    // The new key is made from the keys of the neighbours at the chosen position; a side without a
    // neighbour gives an empty bound.
    if (newKey) {
        const std::string lower = position > 0 ? m_panels[position - 1].panel->getStackSortKey() : std::string();
        const std::string upper =
            position < m_panels.size() ? m_panels[position].panel->getStackSortKey() : std::string();
        m_keepOrder = false;
        panel->setStackSortKey(Stack::GenerateStackSortKeyBetween(lower, upper));
        m_keepOrder = true;
    }

    // A visible panel is hidden for the move and shown again at the very end, so whatever reacts
    // to the showing finds it already docked.
    const bool wasVisible = panel->getVisible();
    if (wasVisible)
        panel->setVisible(false);

    QWidget* widget = panel->getQWidget();
    // The column index and the m_panels index must stay equal, since later swaps use one number
    // for both.
    m_column->insertPanelWidget(static_cast<int>(position), widget);

    Entry entry;
    entry.panel = panel;
    entry.widget = widget;
    // By address only: the panel is already half destroyed when this runs.
    entry.destroyed = panel->destroying.connect([this, panel](widget::UIObject*) { onPanelDestroyed(panel); });
    // A key changed from outside moves the panel at once. While m_keepOrder is false, the stack is
    // writing keys itself and places the entries on its own.
    entry.keyChanged = panel->stackSortKey()->valueChanged.connect([this, panel](const Property*, const Dom&) {
        if (m_keepOrder)
            resort(panel);
    });
    m_panels.insert(m_panels.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));

    if (auto* panelWidget = qobject_cast<PanelQWidget*>(widget))
        panelWidget->notifyStackStateChanged(true, false, false, false);

    if (wasVisible)
        panel->setVisible(true);
}

// The sort key stays on the panel, so a later swallow without a reference can put it back among
// the others by that key.
void StackImpl::release(Panel* panel)
{
    size_t index = 0;
    if (!panel || !find(panel, &index)) {
        stackImplLogError("Panel that is being removed from stack isn't part of the stack",
                          "kvon::uiplatform::stack::StackImpl::release");
        return;
    }
    const bool wasVisible = panel->getVisible();
    if (wasVisible)
        panel->setVisible(false);

    // The entry leaves the list before the widget moves, so a call back into the stack meanwhile
    // no longer finds the panel.
    Entry entry = std::move(m_panels[index]);
    m_panels.erase(m_panels.begin() + static_cast<std::ptrdiff_t>(index));
    DropEntry(entry);
    Float(entry.widget.data());

    if (auto* panelWidget = qobject_cast<PanelQWidget*>(entry.widget.data()))
        panelWidget->notifyStackStateChanged(false, false, true, true);

    if (wasVisible)
        panel->setVisible(true);
}

// The pointer is compared but not dereferenced, so unlike release this neither hides nor notifies
// the panel and reaches the widget through the entry.
void StackImpl::onPanelDestroyed(const Panel* panel)
{
    size_t index = 0;
    if (!find(panel, &index))
        return;
    Entry entry = std::move(m_panels[index]);
    m_panels.erase(m_panels.begin() + static_cast<std::ptrdiff_t>(index));
    DropEntry(entry);
    Float(entry.widget.data());
}

void StackImpl::DropEntry(Entry& entry)
{
    entry.destroyed.disconnect(false);
    entry.keyChanged.disconnect(false);
}

// Back into its panel's own window, where it stood on screen.
void StackImpl::Float(QWidget* widget)
{
    auto* panelWidget = qobject_cast<PanelQWidget*>(widget);
    if (!panelWidget)
        return;
    // Read before the widget leaves the column, because its global position changes with its
    // parent.
    const QPoint topLeft = panelWidget->mapToGlobal(QPoint(0, 0));
    qt::UIPlatformQWindow* window = panelWidget->panelWindow();
    if (QWidget* parent = panelWidget->parentWidget())
        if (QLayout* layout = parent->layout())
            layout->removeWidget(panelWidget);
    if (!window)
        return;
    window->move(topLeft);
    // Adding the widget to the window's layout also makes the window its parent, which takes it
    // out of the column.
    if (window->layout())
        window->layout()->addWidget(panelWidget);
}

// An index past the end throws std::out_of_range.
StackImpl::Panel* StackImpl::at(size_t index) const
{
    return m_panels.at(index).panel;
}

// Compares addresses alone, so it also works for a panel being destroyed. index may be null and is
// left as it was on a miss.
bool StackImpl::find(const Panel* panel, size_t* index) const
{
    for (size_t i = 0; i < m_panels.size(); ++i) {
        if (m_panels[i].panel == panel) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

// Moves widget and entry but leaves the keys alone; resort uses it when the keys are already right
// and the positions are not.
void StackImpl::swapEntries(size_t i, size_t j)
{
    if (m_column)
        m_column->swapPanelWidgets(static_cast<int>(i), static_cast<int>(j));
    std::swap(m_panels[i], m_panels[j]);
}

void StackImpl::swap(size_t i, size_t j)
{
    if (i >= m_panels.size() || j >= m_panels.size())
        throw std::out_of_range("StackImpl::swap: index past the end of the stack");
    if (i == j)
        return;
    Panel* first = m_panels[i].panel;
    Panel* second = m_panels[j].panel;
    const std::string firstKey = first->getStackSortKey();
    if (m_column)
        m_column->swapPanelWidgets(static_cast<int>(i), static_cast<int>(j));
    // With "b" and "d" at 0 and 1, the first panel gets "d" and the second "b". If resort ran on
    // that second write, it would swap the entries itself and the swap below would undo it.
    m_keepOrder = false;
    first->setStackSortKey(second->getStackSortKey());
    second->setStackSortKey(firstKey);
    m_keepOrder = true;
    std::swap(m_panels[i], m_panels[j]);
}

void StackImpl::moveUp(size_t i)
{
    // For an unsigned 0, i - 1 would wrap round to the largest value.
    if (i == 0)
        throw std::out_of_range("StackImpl::moveUp: no panel above the first");
    swap(i - 1, i);
}

void StackImpl::moveDown(size_t i)
{
    // For the last panel i + 1 equals the number of panels, and swap throws.
    swap(i, i + 1);
}

// Moves one panel to where its changed key belongs, assuming the others are in order. If the first
// of "b", "d", "f" becomes "e", it passes "d" and stops before "f", at index 1. Equal keys don't
// pass each other.
void StackImpl::resort(Panel* panel)
{
    size_t i = 0;
    if (!find(panel, &i))
        return;
    auto key = [this](size_t index) { return m_panels[index].panel->getStackSortKey(); };
    while (i + 1 < m_panels.size() && key(i + 1) < key(i)) {
        swapEntries(i, i + 1);
        ++i;
    }
    while (i > 0 && key(i) < key(i - 1)) {
        swapEntries(i - 1, i);
        --i;
    }
}

// Returns true when the point is inside a visible stack. The reference can still be null then,
// when no docked panel is visible; the indicator is not written in that case.
bool StackImpl::findReference(const Vec<2, int>& point, Panel*& reference, bool& after,
                              BBox<2, int>* indicator) const
{
    reference = nullptr;
    if (!m_column || !m_column->isVisible())
        return false;
    const BBox<2, int> bounds = getBounds();
    if (!bounds.contains(point))
        return false;
    // One hundredth of the screen height: 10 on a screen 1080 high, which gives an indicator 5
    // high.
    const int thickness = coordinates::VirtualDesktop::ScreenAt(point, false).resolution()[1] / 100;

    after = true;
    const Entry* first = nullptr;
    const Entry* last = nullptr;
    const Entry* found = nullptr;
    for (const Entry& entry : m_panels) {
        if (!entry.widget || !entry.widget->isVisible())
            continue;
        if (!first)
            first = &entry;
        last = &entry;
        const BBox<2, int> box = entry.panel->getBounds();
        if (point[1] >= box.min[1] && point[1] <= box.max[1]) {
            found = &entry;
            // The nearer edge wins. In a box from 100 to 200, a point at 170 is 30 from the bottom
            // and 70 from the top, so after is true; the exact middle counts as before.
            after = box.max[1] - point[1] < point[1] - box.min[1];
            break;
        }
    }
    // The point is over no visible panel. Above the first one it means before it; anywhere else,
    // gaps between panels included, it means after the last visible one.
    if (!found) {
        if (!first)
            return true;
        if (first->panel->getBounds().min[1] > point[1]) {
            found = first;
            after = false;
        } else {
            found = last;
            after = true;
        }
    }
    if (indicator) {
        const BBox<2, int> box = found->panel->getBounds();
        const int y = after ? box.max[1] : box.min[1];
        *indicator = BBox<2, int>(Vec<2, int>(box.min[0], y), Vec<2, int>(box.max[0], y + std::max(thickness / 2, 1)));
    }
    reference = found->panel;
    return true;
}

void StackImpl::panelDraggingStarted()
{
    if (m_column)
        m_column->panelDraggingStarted();
}

void StackImpl::panelDraggingEnded()
{
    if (m_column)
        m_column->panelDraggingEnded();
}

} // namespace kvon::uiplatform::stack
