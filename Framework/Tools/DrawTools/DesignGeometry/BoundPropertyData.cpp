#include "BoundPropertyData.h"

namespace kvon {

BoundPropertyData::BoundPropertyData(int index_, PresentationProperty* property, const BoundPropertyUiOptions& options_)
    : index(index_)
    , options(options_)
{
    if (!property)
        return;
    displayName = options.useCustomName ? options.customName : property->displayName();
    unitType = property->unitType();
    featureOffset = property->getFeatureOffset();
    value = property->value();
    const auto binder = [this](void (BoundPropertyData::*handler)(const PresentationProperty*)) {
        return [this, handler](PresentationProperty::Notification& notification) {
            propertyConnections += notification.connect(
                [this, handler](const PresentationProperty* p) { (this->*handler)(p); });
        };
    };
    property->bindValue(valueSetSignal, binder(&BoundPropertyData::onValueChanged),
                        binder(&BoundPropertyData::onDeleted));
    if (options.lockable) {
        locked = property->isValueLocked();
        property->bindValueLocked(valueLockSetSignal, binder(&BoundPropertyData::onLockChanged));
    }
    if (!options.ignoreLocation) {
        readLocation(*property);
        property->bindLocation(binder(&BoundPropertyData::onLocationChanged));
    }
    visible = property->isVisible();
    property->bindVisibilty(binder(&BoundPropertyData::onVisibilityChanged));
}

BoundPropertyData::~BoundPropertyData()
{
    signals::disconnect_all(propertyConnections, true);
}

bool BoundPropertyData::getLocation(Vec2d& point) const
{
    if (location)
        point = *location;
    return bool(location);
}

bool BoundPropertyData::getLocationPath(std::vector<Vec2d>& path) const
{
    if (locationPath)
        path = *locationPath;
    return bool(locationPath);
}

void BoundPropertyData::setValue(double newValue)
{
    if (newValue == value)
        return;
    value = newValue;
    valueSetSignal.emit(true, newValue);
}

void BoundPropertyData::setValueLocked(bool newLocked, double newValue)
{
    locked = newLocked;
    value = newValue;
    valueLockSetSignal.emit(true, newLocked, newValue);
}

void BoundPropertyData::readLocation(const PresentationProperty& property)
{
    // A location or path not reported keeps the one held.
    Vec2d point;
    if (property.getLocation(point))
        location = std::make_unique<Vec2d>(point);
    std::vector<Vec2d> path;
    if (property.getLocationPath(path))
        locationPath = std::make_unique<std::vector<Vec2d>>(std::move(path));
}

void BoundPropertyData::onValueChanged(const PresentationProperty* property)
{
    if (!property)
        return;
    value = property->value();
    valueChangedSignal.emit(true, this);
}

void BoundPropertyData::onDeleted(const PresentationProperty* property)
{
    if (!property)
        return;
    deleted = true;
    deletedSignal.emit(true, this);
}

void BoundPropertyData::onLockChanged(const PresentationProperty* property)
{
    if (!property)
        return;
    locked = property->isValueLocked();
    lockChangedSignal.emit(true, this);
}

void BoundPropertyData::onLocationChanged(const PresentationProperty* property)
{
    if (!property)
        return;
    readLocation(*property);
    locationChangedSignal.emit(true, this);
}

void BoundPropertyData::onVisibilityChanged(const PresentationProperty* property)
{
    if (!property || property->isVisible() == visible)
        return;
    visible = property->isVisible();
    visibilityChangedSignal.emit(true, this);
}

} // namespace kvon
