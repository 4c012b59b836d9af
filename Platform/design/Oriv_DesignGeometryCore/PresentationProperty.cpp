/*
 * Holds one presentable value with its lock, place and visibility, and passes changes between its
 * owner and the bound UIs. Setters store the new state first and then emit, so a listener reads
 * the new state through the pointer it receives. Sets coming from a UI go through the same setters
 * and then raise ValueEdited.
 */
#include "PresentationProperty.h"

#include <algorithm>
#include <utility>

namespace kvon {

PresentationProperty::PresentationProperty(std::string name, std::wstring displayName, UnitType unitType, double value)
    : m_name(std::move(name))
    , m_displayName(std::move(displayName))
    , m_unitType(unitType)
    , m_value(value)
{
}

// The set signals belong to the UIs and their slots capture this, so they are cut first; no UI can
// set a value while the deletion is being told.
PresentationProperty::~PresentationProperty()
{
    signals::disconnect_all(m_uiConnections, true);
    // Bound UIs keep their own record of the value; they learn it is gone.
    m_deleted.emit(true, this);
}

bool PresentationProperty::getLocation(Vec2d& location) const
{
    // Without a stored location the caller's variable is left untouched.
    if (m_hasLocation)
        location = m_location;
    return m_hasLocation;
}

bool PresentationProperty::getLocationPath(std::vector<Vec2d>& path) const
{
    if (m_hasPath)
        path = m_path;
    return m_hasPath;
}

// Binding does not send the current value, so a UI reads it itself. Either binder may be empty and
// is then skipped.
void PresentationProperty::bindValue(ValueSetSignal& setSignal, const Binder& valueBinder, const Binder& deletionBinder)
{
    m_uiConnections += setSignal.connect([this](double value) { onValueSet(value); });
    if (valueBinder)
        valueBinder(m_valueChanged);
    if (deletionBinder)
        deletionBinder(m_deleted);
}

void PresentationProperty::bindValueLocked(ValueLockSetSignal& setSignal, const Binder& lockBinder)
{
    m_uiConnections += setSignal.connect([this](bool locked, double value) { onValueLockSet(locked, value); });
    if (lockBinder)
        lockBinder(m_lockChanged);
}

void PresentationProperty::bindLocation(const Binder& binder)
{
    if (binder)
        binder(m_locationChanged);
}

void PresentationProperty::bindVisibilty(const Binder& binder)
{
    if (binder)
        binder(m_visibilityChanged);
}

void PresentationProperty::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_valueChanged.emit(true, this);
}

void PresentationProperty::setValueLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    m_lockChanged.emit(true, this);
}

void PresentationProperty::setLocation(const Vec2d& location)
{
    // The flag is tested too, so that a first location is announced even if it equals the stored
    // default.
    if (m_hasLocation && location.x == m_location.x && location.y == m_location.y)
        return;
    m_hasLocation = true;
    m_location = location;
    m_locationChanged.emit(true, this);
}

void PresentationProperty::setLocationPath(const std::vector<Vec2d>& path)
{
    // Sizes are compared first because this form of std::equal reads as many points from m_path as
    // path holds. A path shares its notification with the single location.
    const bool same = m_hasPath && path.size() == m_path.size()
                      && std::equal(path.begin(), path.end(), m_path.begin(),
                                    [](const Vec2d& a, const Vec2d& b) { return a.x == b.x && a.y == b.y; });
    if (same)
        return;
    m_hasPath = true;
    m_path = path;
    m_locationChanged.emit(true, this);
}

void PresentationProperty::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_visibilityChanged.emit(true, this);
}

void PresentationProperty::onValueSet(double value)
{
    // A read-only value is shown, never taken from a UI.
    if (m_readOnly)
        return;
    setValue(value);
    // Raised even when the value was already the current one and setValue stayed silent.
    ValueEdited.emit(true, this);
}

void PresentationProperty::onValueLockSet(bool locked, double value)
{
    if (m_readOnly)
        return;
    // The value goes in before the lock, so listeners to the lock change already read the new
    // value.
    setValue(value);
    setValueLocked(locked);
    ValueEdited.emit(true, this);
}

} // namespace kvon
