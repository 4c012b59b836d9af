#pragma once

// A value of design geometry offered for presentation next to it: an
// element's radius, a station along the alignment, the area inside it. It
// carries its unit type, display name, an optional lock, an optional 2-D
// location or path in the edit's local coordinates and a visibility, and
// tells whoever bound to it when any of them changes. A UI binds a signal
// of its own through which it sets the value; the property's owner hears of
// such a set through ValueEdited. The property reports its own deletion.
// Main thread.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <signals.h>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

class PresentationProperty {
public:
    using Notification = signals::signal<void(const PresentationProperty*)>;
    // Connects a handler of the UI to one of the property's notifications.
    using Binder = std::function<void(Notification&)>;
    using ValueSetSignal = signals::signal<void(double)>;
    using ValueLockSetSignal = signals::signal<void(bool, double)>;

    PresentationProperty(std::string name, std::wstring displayName, UnitType unitType, double value = 0.0);
    ~PresentationProperty();
    PresentationProperty(const PresentationProperty&) = delete;
    PresentationProperty& operator=(const PresentationProperty&) = delete;

    const std::string& name() const { return m_name; }
    const std::wstring& displayName() const { return m_displayName; }
    UnitType unitType() const { return m_unitType; }
    double value() const { return m_value; }
    bool isReadOnly() const { return m_readOnly; }
    bool isValueLocked() const { return m_locked; }
    bool isVisible() const { return m_visible; }
    double getFeatureOffset() const { return m_featureOffset; }
    // False when the property has no location (or path).
    bool getLocation(Vec2d& location) const;
    bool getLocationPath(std::vector<Vec2d>& path) const;

    // The UI's set signal reaches the property; the binders connect the UI
    // to its value and deletion notifications.
    void bindValue(ValueSetSignal& setSignal, const Binder& valueBinder, const Binder& deletionBinder);
    void bindValueLocked(ValueLockSetSignal& setSignal, const Binder& lockBinder);
    void bindLocation(const Binder& binder);
    void bindVisibilty(const Binder& binder);

    // The owner's side: each notifies only on a change.
    void setValue(double value);
    void setValueLocked(bool locked);
    void setLocation(const Vec2d& location);
    void setLocationPath(const std::vector<Vec2d>& path);
    void setVisible(bool visible);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setFeatureOffset(double offset) { m_featureOffset = offset; }

    // A value (and lock) set by a UI, after the property took it.
    Notification ValueEdited;

private:
    void onValueSet(double value);
    void onValueLockSet(bool locked, double value);

    std::string m_name;
    std::wstring m_displayName;
    UnitType m_unitType;
    double m_value;
    bool m_readOnly = false;
    bool m_locked = false;
    bool m_visible = true;
    double m_featureOffset = 0.0;
    bool m_hasLocation = false;
    Vec2d m_location;
    bool m_hasPath = false;
    std::vector<Vec2d> m_path;

    Notification m_valueChanged;
    Notification m_deleted;
    Notification m_lockChanged;
    Notification m_locationChanged;
    Notification m_visibilityChanged;
    // Connections to the UIs' set signals.
    signals::connections m_uiConnections;
};

} // namespace kvon
