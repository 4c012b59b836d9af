#include "CraneSettings.h"

#include <Oriv_Chronell/CraneAnimation.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

#include <QCheckBox>
#include <QComboBox>

namespace kvon {

CraneSettings::CraneSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::Crane, view, parent, flags),
      m_direction(addChoiceRow(tr("Direction"), "cbCraneDirection", {tr("Up"), tr("Down")})),
      m_upDown(addQuantityRow(tr("Rise or descent"), "sbCraneUpDown", UT_Length, 0.0, FarthestMove)),
      m_leftRight(addQuantityRow(tr("Sideways"), "sbCraneLeftRight", UT_Length, -FarthestMove, FarthestMove)),
      m_inOut(addQuantityRow(tr("Forward"), "sbCraneInOut", UT_Length, -FarthestMove, FarthestMove)),
      m_lookAtCenter(addCheckRow(tr("Keep looking at the same point"), "cbCraneLookAtCenter"))
{
    m_leftRight->setToolTip(tr("To the right; a negative distance goes to the left"));
    m_inOut->setToolTip(tr("Along the view; a negative distance goes back"));
    addMoveRows(true);
}

CraneSettings::~CraneSettings() = default;

void CraneSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* crane = dynamic_cast<CraneAnimation*>(item);
    m_direction->setCurrentIndex(crane && !crane->isUp() ? 1 : 0);
    showQuantity(m_upDown, crane ? crane->getUpDownDistance() : 0.0);
    showQuantity(m_leftRight, crane ? crane->getLeftRightDistance() : 0.0);
    showQuantity(m_inOut, crane ? crane->getInOutDistance() : 0.0);
    m_lookAtCenter->setChecked(crane && crane->isLookAtCenter());
}

void CraneSettings::applySettings(StoryboardItem* item)
{
    if (auto* crane = dynamic_cast<CraneAnimation*>(item))
        crane->setSettings(m_direction->currentIndex() == 0, quantity(m_upDown), quantity(m_leftRight),
                           quantity(m_inOut), m_lookAtCenter->isChecked());
    CameraMoveSettings::applySettings(item);
}

} // namespace kvon
