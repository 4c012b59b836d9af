#pragma once

// What a UI component keeps of one presentation property it shows: a copy
// of the value, lock, location and visibility, kept current through the
// property's notifications, and the signals through which the UI sets the
// property's value. The record disconnects from the property when it
// dies, waiting for a notification being delivered.

#include "BoundPropertyUiOptions.h"

#include <Oriv_DesignGeometryCore/PresentationProperty.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class BoundPropertyData {
public:
    using Notification = signals::signal<void(BoundPropertyData*)>;
    using ConstNotification = signals::signal<void(const BoundPropertyData*)>;

    BoundPropertyData(int index, PresentationProperty* property, const BoundPropertyUiOptions& options);
    virtual ~BoundPropertyData();
    BoundPropertyData(const BoundPropertyData&) = delete;
    BoundPropertyData& operator=(const BoundPropertyData&) = delete;

    const std::wstring& getDisplayName() const { return displayName; }
    bool getLocation(Vec2d& point) const;
    bool getLocationPath(std::vector<Vec2d>& path) const;
    double getFeatureOffset() const { return featureOffset; }
    void setFeatureOffset(double offset) { featureOffset = offset; }
    // Sets the property's value through the UI's signal; an equal value
    // sends nothing.
    void setValue(double newValue);
    // Always sends both.
    void setValueLocked(bool newLocked, double newValue);

    Notification valueChangedSignal;
    Notification deletedSignal;
    Notification lockChangedSignal;
    ConstNotification locationChangedSignal;
    Notification visibilityChangedSignal;
    PresentationProperty::ValueSetSignal valueSetSignal;
    PresentationProperty::ValueLockSetSignal valueLockSetSignal;

    int index;
    std::wstring displayName;
    UnitType unitType = UT_None;
    BoundPropertyUiOptions options;
    double value = 0.0;
    bool locked = false;
    std::unique_ptr<Vec2d> location;
    std::unique_ptr<std::vector<Vec2d>> locationPath;
    bool visible = true;
    double featureOffset = 0.0;
    bool deleted = false;

protected:
    signals::connections propertyConnections;

private:
    void onValueChanged(const PresentationProperty* property);
    void onDeleted(const PresentationProperty* property);
    void onLockChanged(const PresentationProperty* property);
    void onLocationChanged(const PresentationProperty* property);
    void onVisibilityChanged(const PresentationProperty* property);
    void readLocation(const PresentationProperty& property);
};

} // namespace kvon
