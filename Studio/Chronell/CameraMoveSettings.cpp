#include "CameraMoveSettings.h"

#include "TransitionSettings.h"

#include <Oriv_Chronell/SimpleAnimationItem.h>

#include <QComboBox>
#include <QFormLayout>

namespace kvon {

CameraMoveSettings::CameraMoveSettings(int itemType, TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : StoryboardItemSettings(itemType, view, parent, flags)
{
}

CameraMoveSettings::~CameraMoveSettings() = default;

void CameraMoveSettings::addMoveRows(bool canReturn)
{
    if (canReturn)
        m_afterwards = addChoiceRow(tr("Afterwards"), "cbTargetCameraPosition",
                                    {tr("Stay where the move ends"), tr("Go back to the start")});
    addTimingRows();
    m_transition = new TransitionSettings(m_view, this);
    formLayout()->addRow(m_transition);
    m_transition->setCurrentItem(currentItemId(), currentModel());
    showCurrentItem();
}

void CameraMoveSettings::setCurrentItem(const TimelineID& itemId, TimelineModelQt* model)
{
    StoryboardItemSettings::setCurrentItem(itemId, model);
    if (m_transition)
        m_transition->setCurrentItem(itemId, model);
}

void CameraMoveSettings::showItem(StoryboardItem* item)
{
    StoryboardItemSettings::showItem(item);
    if (m_afterwards) {
        auto* move = dynamic_cast<SimpleAnimationItem*>(item);
        m_afterwards->setCurrentIndex(move && move->getTargetCameraPosition() == 1 ? 1 : 0);
    }
}

void CameraMoveSettings::applySettings(StoryboardItem* item)
{
    auto* move = dynamic_cast<SimpleAnimationItem*>(item);
    if (!move || !m_afterwards)
        return;
    // Anything but 1 plays as staying: a stored value is rewritten only when
    // the choice really changed.
    const int returns = m_afterwards->currentIndex();
    if (returns != (move->getTargetCameraPosition() == 1 ? 1 : 0))
        move->setTargetCameraPosition(returns);
}

} // namespace kvon
