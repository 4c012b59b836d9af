/*
 * Feeds one toolbar number field: program updates come in through setValue, and typed numbers go
 * out through commit, which keyPressEvent runs on Return or Enter. A lockable field also writes
 * when its lock is toggled. Nothing is written unless the text is valid and both a source and a
 * target are set.
 */
#include "MiniToolBarEditUIComponent.h"

#include <Oriv_Platform/Properties/Property.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace kvon {
namespace DesignGeometry {

MiniToolBarEditUIComponent::MiniToolBarEditUIComponent(const QString& label, std::shared_ptr<Property> source,
                                                       std::shared_ptr<Property> target, UnitType unitType,
                                                       bool first, bool lockable)
    : MiniToolBarEdit(label, unitType, first, lockable)
{
    updateRange();
    // Without a source the target is dropped too, so commit and onLockToggled do nothing; the
    // range set above still applies.
    if (!source)
        return;
    m_source = std::move(source);
    m_target = std::move(target);
    if (lockable)
        connect(this, &MiniToolBarEdit::lockToggled, this, [this](bool) { onLockToggled(); });
}

MiniToolBarEditUIComponent::~MiniToolBarEditUIComponent() = default;

void MiniToolBarEditUIComponent::updateRange()
{
    const int unit = static_cast<int>(getUnit());
    // The upper limit follows the unit code: 46 gives 359.99999, 47 gives 6.28318, anything else
    // 10000.
    const double high = unit == 46 ? 359.99999 : unit == 47 ? 6.28318 : 10000.0;
    setRange(1e-05, high, QCoreApplication::translate("CDG", "Invalid input value specified"), true, true);
}

void MiniToolBarEditUIComponent::setValue(double value)
{
    if (!isLockable() && m_skipNextValue) {
        m_skipNextValue = false;
        return;
    }
    MiniToolBarEdit::setValue(value);
}

void MiniToolBarEditUIComponent::OnValueChanged(const QString&)
{
    // Every keystroke a model change would store "2" and "25" on the way to
    // "250": the value goes to the core on Return.
}

bool MiniToolBarEditUIComponent::commit()
{
    if (!m_source || !m_target || !isValid() || (isLockable() && !locked()))
        return false;
    const double typed = MiniToolBarEdit::getValue();
    if (std::isnan(typed))
        return false;
    const Dom before = m_target->getValue();
    if (m_target->setValue(Dom(typed)))
        return true;
    // The base setValue is called directly so that a pending skip cannot swallow the restored
    // number: with 5 in the target and a refused 700, the field shows 5 again.
    const double kept = before.asDouble(0.0);
    if (!std::isnan(kept))
        MiniToolBarEdit::setValue(kept);
    return false;
}

void MiniToolBarEditUIComponent::onLockToggled()
{
    if (!m_source || !m_target || !isValid() || !isLockable())
        return;
    // A refused value takes the lock off again, so the field does not stay locked on a number the
    // target does not hold.
    if (!m_target->setValue(Dom(MiniToolBarEdit::getValue())) && locked())
        setLocked(false);
}

void MiniToolBarEditUIComponent::keyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isLockable()) {
        if (enter)
            commit();
        MiniToolBarEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        // Set before the key is handled, so an update triggered by the deletion itself is skipped
        // too.
        m_skipNextValue = true;
        MiniToolBarEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isValid()) {
            commit();
            QLineEdit::keyPressEvent(event);
        } else {
            // Accepting the event keeps Return from travelling on to the parent widget while the
            // text is invalid.
            event->accept();
        }
        return;
    default:
        MiniToolBarEdit::keyPressEvent(event);
    }
}

} // namespace DesignGeometry
} // namespace kvon
