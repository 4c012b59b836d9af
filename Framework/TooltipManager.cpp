#include "TooltipManager.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_Data/ToolTipProcessor.h>

#include <QCursor>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace kvon {

TooltipManager::TooltipManager(BrivoView* view, ToolTipProcessor* processor) : m_view(view), m_processor(processor)
{
}

TooltipManager::~TooltipManager()
{
    RemoveAllTooltips();
}

std::recursive_mutex& TooltipManager::lock()
{
    static std::recursive_mutex tooltipLock;
    return tooltipLock;
}

void TooltipManager::AddToolTip(ToolTipUI* tooltip)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    m_tooltips.insert(tooltip);
}

void TooltipManager::RemoveToolTip(ToolTipUI* tooltip)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    m_tooltips.erase(tooltip);
}

void TooltipManager::RemoveAllTooltips()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Taken out first: each window's destructor unregisters itself.
    std::set<ToolTipUI*> tooltips;
    tooltips.swap(m_tooltips);
    for (ToolTipUI* tooltip : tooltips)
        delete tooltip;
}

void TooltipManager::RefreshToolTip(const ClassFeatureID& id)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (ToolTipUI* tooltip = findToolTip(id))
        tooltip->refresh();
}

ToolTipUI* TooltipManager::findToolTip(const ClassFeatureID& id) const
{
    if (id.classID == -1)
        return nullptr;
    for (ToolTipUI* tooltip : m_tooltips)
        if (tooltip->getFeatureId() == id)
            return tooltip;
    return nullptr;
}

ToolTipUI* TooltipManager::showTooltip(const ClassFeatureID& id, QWidget* parent, ToolTipUI::Appearance appearance)
{
    if (!m_processor)
        return nullptr;
    const std::wstring text = m_processor->getToolTip(id);
    if (text.empty())
        return nullptr;
    return showTooltip(QString::fromStdWString(text), parent, appearance, id);
}

ToolTipUI* TooltipManager::showTooltip(const QString& text, QWidget* parent, ToolTipUI::Appearance appearance,
                                       const ClassFeatureID& id)
{
    std::lock_guard<std::recursive_mutex> guard(lock());

    if (ToolTipUI* existing = findToolTip(id)) {
        if (existing->getAppearance() == appearance || existing->getAppearance() == ToolTipUI::AppearanceSticky)
            return existing;
        // The close deletes it later; unlisted now, so that it is not found
        // again until then.
        RemoveToolTip(existing);
        existing->close();
    }

    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return nullptr;
    QWidget* owner = parent ? parent : static_cast<QWidget*>(app->MainWindow());
    const int controlBar =
        appearance == ToolTipUI::AppearanceHover ? BalloonInfo::ControlBarNone : BalloonInfo::ControlBarRight;
    ToolTipUI* tooltip = app->CreateJsToolTip(QString(), controlBar, owner);
    if (!tooltip)
        return nullptr;

    tooltip->setAttribute(Qt::WA_DeleteOnClose);
    tooltip->setFeatureId(id);
    if (m_offline)
        tooltip->setTextAndWait(text);
    else
        tooltip->setText(text);
    tooltip->setAppearance(appearance);

    if (appearance == ToolTipUI::AppearanceHover) {
        tooltip->setCloseOnMouseMoveEnabled(true);
        tooltip->setFadeOutDuration(1000);
    }

    // Right of and below the cursor; on the other side where the window
    // would leave the parent widget.
    QPoint position = QCursor::pos();
    if (parent) {
        const QPoint cursor = parent->mapFromGlobal(position);
        const QRect box(cursor, QSize(16, 16));
        int x = box.right();
        int y = box.bottom();
        if (parent->width() - box.right() < tooltip->width())
            x = box.left() - tooltip->width();
        x = std::max(x, 0);
        if (tooltip->height() + box.bottom() > parent->height())
            y = box.top() - tooltip->height();
        y = std::max(y, 0);
        position = parent->mapToGlobal(QPoint(x, y));
    }
    tooltip->move(position);

    if (appearance == ToolTipUI::AppearanceModal)
        tooltip->setWindowModality(Qt::WindowModal);
    tooltip->showToolTip();
    return tooltip;
}

void TooltipManager::showTooltips(bool show)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Copied: showing may run events that close and unlist a window.
    const std::set<ToolTipUI*> tooltips = m_tooltips;
    for (ToolTipUI* tooltip : tooltips) {
        if (show)
            tooltip->showToolTip();
        else
            tooltip->hide();
    }
}

void TooltipManager::beginOfflineMode()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    for (ToolTipUI* tooltip : m_tooltips)
        tooltip->hide();
    m_offline = true;
}

void TooltipManager::endOfflineMode()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    const std::set<ToolTipUI*> tooltips = m_tooltips;
    for (ToolTipUI* tooltip : tooltips)
        if (!tooltip->isToolTipHidden())
            tooltip->show();
    m_offline = false;
}

bool TooltipManager::isOfflineMode() const
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    return m_offline;
}

} // namespace kvon
