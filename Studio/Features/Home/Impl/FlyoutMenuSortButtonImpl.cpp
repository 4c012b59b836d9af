/*
 * Keeps a sort direction on a checkable button and derives its style states and tooltip from it.
 * setSortDirection does the work: toggleSortDirection feeds it the next direction, and unchecking
 * the button runs it again by force. The cleared flag it leaves behind decides whether
 * getNextSortDirection repeats the stored direction or flips it.
 */
#include "FlyoutMenuSortButtonImpl.h"

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Widget/ButtonImpl.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QIcon>

namespace kvon {

FlyoutMenuSortButtonImpl::FlyoutMenuSortButtonImpl(const std::string& name, const std::string& text,
                                                   const std::string& tooltip, const std::wstring& styleSheetFileName,
                                                   const std::wstring& configStyleSheetFileName, QWidget* host)
    : Button(name, text, std::string(), tooltip, styleSheetFileName, configStyleSheetFileName, host)
    , m_baseTooltip(QString::fromStdString(tooltip))
    , m_pushButton(getImpl()->button())
{
    updateToolTip();
    // Unchecking removes the indicator but keeps the direction. With 2 stored, the next toggle
    // after checking again gives 2, and the one after that gives 1.
    m_toggledConnection = getImpl()->toggled.connect([this](bool checked) {
        if (!checked)
            setSortDirection(m_sortDirection, true);
    });
}

FlyoutMenuSortButtonImpl::~FlyoutMenuSortButtonImpl()
{
    m_toggledConnection.disconnect(true);
}

void FlyoutMenuSortButtonImpl::setSortDirection(int direction, bool force)
{
    // A repeated direction needs no new styling. A cleared indicator or a forced call must go on,
    // because the checked state may have changed while the direction did not.
    if (!m_indicatorCleared && !force && direction == m_sortDirection) {
        updateToolTip();
        return;
    }
    m_sortDirection = direction;
    // The button may be gone with its Qt parent.
    uiplatform::qt::QElidePushButton* button = getImpl()->button();
    const bool checked = isChecked();
    if (button) {
        // Styled again once, and only when a state changed.
        if (QtUtils::SetStyleStates(button, {{"SortDirectionAscending", checked && direction == 1},
                                             {"SortDirectionDescending", checked && direction == 2}}))
            button->update();
    }
    m_indicatorCleared = false;
    if (!checked || direction == 0) {
        if (button)
            button->setIcon(QIcon());
        m_indicatorCleared = true;
    }
    // Has to follow the update of m_indicatorCleared, which getNextSortDirection reads for the
    // wording.
    updateToolTip();
}

int FlyoutMenuSortButtonImpl::toggleSortDirection()
{
    const int direction = getNextSortDirection();
    setSortDirection(direction, false);
    return direction;
}

int FlyoutMenuSortButtonImpl::getNextSortDirection() const
{
    // A button still at direction 0 stays there when toggled, so 1 or 2 must be set first.
    if (m_indicatorCleared)
        return m_sortDirection;
    return m_sortDirection == 1 ? 2 : 1;
}

void FlyoutMenuSortButtonImpl::setToolTipTexts(const QString& format, const QString& ascending,
                                               const QString& descending)
{
    m_tooltipFormat = format;
    m_ascendingWord = ascending;
    m_descendingWord = descending;
    updateToolTip();
}

void FlyoutMenuSortButtonImpl::updateToolTip()
{
    if (m_baseTooltip.isEmpty() || m_tooltipFormat.isEmpty() || m_ascendingWord.isEmpty()
        || m_descendingWord.isEmpty())
        return;
    // The tooltip announces what the next trigger will do, not the present order. With the format
    // "%1 (%2)", the base "Name" and a next direction of 1, it shows "Name" followed by the
    // ascending word in brackets.
    if (uiplatform::qt::QElidePushButton* button = getImpl()->button())
        button->setToolTip(m_tooltipFormat.arg(m_baseTooltip,
                                               getNextSortDirection() == 1 ? m_ascendingWord : m_descendingWord));
}

} // namespace kvon
