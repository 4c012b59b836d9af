#pragma once

// One numeric field of a design-geometry mini toolbar: shows its source
// property and writes what the user typed into the target property on
// Return (while typing, the field only shows whether the value is in
// range); a value the target refuses snaps back. A lockable field commits
// only while locked, and locking commits.

#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <memory>

namespace kvon {
namespace Platform::Properties {
class Property;
}

namespace DesignGeometry {

class MiniToolBarEditUIComponent : public MiniToolBarEdit {
    Q_OBJECT

public:
    using Property = Platform::Properties::Property;

    MiniToolBarEditUIComponent(const QString& label, std::shared_ptr<Property> source,
                               std::shared_ptr<Property> target, UnitType unitType, bool first, bool lockable);
    ~MiniToolBarEditUIComponent() override;

    // Not shown when it is the first program update after a Backspace.
    virtual void setValue(double value);
    virtual void updateRange();
    std::shared_ptr<Property> source() const { return m_source; }

    // Writes the typed value to the target; false when refused (the field
    // then shows the target's value again) or when nothing was written.
    bool commit();

public Q_SLOTS:
    void OnValueChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onLockToggled();

    std::shared_ptr<Property> m_source;
    std::shared_ptr<Property> m_target;
    bool m_skipNextValue = false;
};

} // namespace DesignGeometry
} // namespace kvon
