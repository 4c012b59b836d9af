#pragma once

// What the road property providers share: the values of one road offered
// as presentation properties beside it in the view (each with its place in
// the edit's local frame), listed to the property manager as mini-toolbar
// properties. A value the user sets reaches `valueEdited`; the edit gizmo
// applies it to the geometry it stores (applyEdit) as one undo step, and a
// refused value is shown back as the road has it. Main thread.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/PresentationProperty.h>

#include <signals.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class ConstraintManager;
class LocalCS;
namespace ModelCore {
class IRoadModel;
}
} // namespace kvon

namespace kvon::DesignGeometry {

class RoadPropertyProviderBase : public IFeaturePropertyProvider {
public:
    ~RoadPropertyProviderBase() override;

    // Without a frame the places are model coordinates.
    void setLocalCS(const LocalCS* localCS);
    // Reads the road again: values change in place, a changed set of values
    // makes the properties anew.
    void refresh();

    const std::vector<std::shared_ptr<PresentationProperty>>& presentationProperties() const { return m_properties; }
    // The road's own point (model coordinates, its height on the profile)
    // of the named value; false for a name it does not have.
    bool modelPoint(const std::string& name, Vec3d& at) const;
    std::vector<FeatureProperty> getFeatureProperties() const override;
    bool undo() override { return false; }
    std::string propertyLevel(const FeatureProperty&) const override { return level(); }

    // Sets the named value in the manager; false (nothing changed) for a
    // read-only or unknown name, or a value out of range.
    virtual bool applyEdit(const std::string& name, double value, ConstraintManager& manager) const = 0;
    // The undo text of an edit of this provider's values.
    virtual QString undoText() const = 0;

    // (property name, value) as the user set it.
    signals::signal<void(std::string, double)> valueEdited;

protected:
    struct Value {
        std::string name;
        std::wstring displayName;
        UnitType unitType = UT_Length;
        double value = 0.0;
        Vec3d at; // model coordinates
        bool readOnly = true;
    };
    explicit RoadPropertyProviderBase(std::shared_ptr<const ModelCore::IRoadModel> road);
    // The values of the road now, in display order.
    virtual std::vector<Value> collect(const ModelCore::IRoadModel& road) const = 0;
    // The drawing level the values are shown on; none by default.
    virtual std::string level() const { return std::string(); }
    const std::shared_ptr<const ModelCore::IRoadModel>& road() const { return m_road; }
    // The model point of a station on the road's centreline; false off the road.
    bool pointAt(double station, Vec3d& point) const;
    // The index behind a "<prefix><i>" name; -1 when it is not one.
    static int indexOf(const std::string& name, const std::string& prefix);

private:
    Vec2d toLocal(const Vec3d& model) const;

    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    const LocalCS* m_localCS = nullptr;
    std::vector<std::shared_ptr<PresentationProperty>> m_properties;
    std::vector<Vec3d> m_modelPoints; // one a property, as collected
    signals::connections m_connections;
};

} // namespace kvon::DesignGeometry
