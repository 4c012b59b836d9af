/*
 * Declares the component that pairs one toolbar with the list of fields placed in it. The toolbar
 * pointer notices deletion but the field pointers do not, so the toolbar is what tells whether the
 * fields may still be used. Value and range updates therefore check it before they walk the list.
 */
#pragma once

// A design-geometry mini toolbar: a caption and numeric fields bound to the
// core's properties, placed near the cursor. The toolbar may be deleted
// elsewhere; the component then does nothing.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kvon {
class MiniToolBar;
namespace Platform::Properties {
class Property;
}

namespace DesignGeometry {

class MiniToolBarEditUIComponent;

class MTBUiComponent : public QObject {
public:
    using Property = Platform::Properties::Property;
    using Range = std::tuple<Unit, double, double>;

    MTBUiComponent(std::shared_ptr<Property> source, std::shared_ptr<Property> target, UnitType unitType,
                   const std::vector<int>& ignoredKeys, const std::string& label, bool lockable);
    ~MTBUiComponent() override;

    static std::shared_ptr<MTBUiComponent> Create(std::shared_ptr<Property> source, std::shared_ptr<Property> target,
                                                  UnitType unitType, const std::vector<int>& ignoredKeys,
                                                  const std::string& label, bool lockable);

    void addEdit(const std::string& name, std::shared_ptr<Property> source, std::shared_ptr<Property> target,
                 UnitType unitType, const std::vector<int>& ignoredKeys, const std::string& label, bool lockable);
    void updateValue(const Property* property, double value);
    void updateRanges(const std::vector<Range>& ranges);
    void setScreenPos(const Vec2f& position);
    void focus();

    // Null when the component was built without a source or the toolbar has since been deleted;
    // callers must check.
    MiniToolBar* toolbar() const { return m_toolbar.data(); }
    const std::vector<MiniToolBarEditUIComponent*>& edits() const { return m_edits; }

private:
    MiniToolBarEditUIComponent* makeEdit(const std::shared_ptr<Property>& source, const std::shared_ptr<Property>& target,
                                         UnitType unitType, const std::string& label, bool lockable);

    // QPointer resets itself to null when the toolbar is destroyed, which is what the checks in
    // the methods rely on.
    QPointer<MiniToolBar> m_toolbar;
    // In the order added. These plain pointers do not clear themselves, so read them only while
    // m_toolbar is set.
    std::vector<MiniToolBarEditUIComponent*> m_edits;
};

} // namespace DesignGeometry
} // namespace kvon
