/*
 * Builds the stack panel for a shared panel and keeps its section in step with the row list. The
 * constructor connects to rowsSet, binds the title and applies the configured defaults; from then
 * on onRowsSet does the work at each signal. Rows come from row(), which builds once and keeps the
 * result, so the object removed later is the one added before.
 */
#include <UIPlatform/API/SharedPanels/SharedPanelView.h>

#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackConfig.h>
#include <UIPlatform/API/impl/Stack/StackContext.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>

namespace kvon {

std::unique_ptr<IPanelView> SharedPanelView::Create(SharedPanel& panel, StackFeature& feature)
{
    return std::make_unique<SharedPanelView>(panel, feature);
}

SharedPanelView::SharedPanelView(SharedPanel& shared, StackFeature& feature)
    : m_panel(std::make_shared<StackPanel>(&feature.getContext(), shared.tag()))
{
    m_rowsConnection = shared.rowsSet.connect(
        [this](const SharedPanel::RowsSetArguments& args) { onRowsSet(args.panel, args.previousRows); });
    shared.displayName()->bindOneWay(m_panel->title(), true);

    StackConfig& config = feature.getConfig();
    const StackConfig::PanelConfig* record = config.findPanelConfig(shared.tag());
    // A tag unknown to the configuration gets a record placed by the panel's default position; if
    // that fails too, the panel keeps its own defaults.
    if (!record)
        record = config.insertPanelConfigAfter(shared.getTagDefaultPositionAfter(), shared.tag(), false);
    if (!record)
        return;
    // The user's stored collapsed state and sort key win over the defaults.
    m_panel->setCollapsedDefault(record->collapsed);
    if (!m_panel->collapsedSettingExists())
        m_panel->setCollapsed(record->collapsed);
    m_panel->setStackSortKeyDefault(record->stackSortKey);
    if (!m_panel->stackSortKeySettingExists())
        m_panel->setStackSortKey(record->stackSortKey);
}

SharedPanelView::~SharedPanelView()
{
    // The slot captures this, so it must be cut before the view goes.
    m_rowsConnection.disconnect(false);
    m_panel->setVisible(false);
}

StackPanel& SharedPanelView::panel()
{
    return *m_panel;
}

const StackPanel& SharedPanelView::panel() const
{
    return *m_panel;
}

void SharedPanelView::onRowsSet(const SharedPanel& shared, const SharedPanel::Rows& previousRows)
{
    StackPanel& panel = *m_panel;
    panel.update(
        [&] {
            const SharedPanel::Rows& rows = shared.getRows();
            // Compares pointers in order: {A, B} against {B, A} counts as a change, while an equal
            // list leaves the section untouched.
            const bool same = rows.size() == previousRows.size()
                              && std::equal(rows.begin(), rows.end(), previousRows.begin());
            if (!same) {
                if (auto section = panel.getLastSection()) {
                    section->update(
                        [&] {
                            panel.clearAllMarkers();
                            // All old rows leave before new ones enter. From {A, B} to {B, C}, A
                            // and B are removed, then B and C added; adding first would let the
                            // removal take B out again.
                            for (const auto& config : previousRows)
                                if (config && config->row())
                                    section->removeRow(config->row());
                            for (const auto& config : rows)
                                if (config && config->row())
                                    section->addRow(config->row());
                        },
                        true);
                }
            }
            if (!rows.empty())
                panel.evaluateAllMarkers(true);
            // An empty list hides the panel; setVisible is called only on a real change.
            const bool show = !rows.empty();
            if (panel.getVisible() != show)
                panel.setVisible(show);
        },
        false);
}

} // namespace kvon
