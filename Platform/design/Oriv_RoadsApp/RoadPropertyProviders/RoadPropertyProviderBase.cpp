/*
 * Turns the values a derived class collects into presentation properties, keeps them in step with
 * the road and lists them for the property manager. refresh does the central work: it calls
 * collect, makes new property objects only when the names differ, then writes values and places
 * into them. Edits run the other way, from a property's ValueEdited to valueEdited, and nothing
 * here writes to the road. A derived constructor has to call refresh itself, since its collect is
 * out of reach while the base is being built.
 */
#include "RoadPropertyProviderBase.h"

#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCS.h>

#include <cstdlib>

namespace kvon::DesignGeometry {

RoadPropertyProviderBase::RoadPropertyProviderBase(std::shared_ptr<const ModelCore::IRoadModel> road)
    : m_road(std::move(road))
{
}

RoadPropertyProviderBase::~RoadPropertyProviderBase()
{
    signals::disconnect_all(m_connections);
}

void RoadPropertyProviderBase::setLocalCS(const LocalCS* localCS)
{
    m_localCS = localCS;
    refresh();
}

Vec2d RoadPropertyProviderBase::toLocal(const Vec3d& model) const
{
    const Vec3d local = m_localCS ? m_localCS->world2LocalPoint(model) : model;
    return Vec2d(local.x, local.y);
}

bool RoadPropertyProviderBase::pointAt(double station, Vec3d& point) const
{
    return m_road && m_road->centrelinePoint(station, point);
}

int RoadPropertyProviderBase::indexOf(const std::string& name, const std::string& prefix)
{
    // A name that is only the prefix has no index and gives -1.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    // Six digits at most keep the number within an int. With the prefix "HStation_", "HStation_12"
    // gives 12 and "HStation_1a" gives -1.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6)
        return -1;
    return std::atoi(digits.c_str());
}

void RoadPropertyProviderBase::refresh()
{
    const std::vector<Value> values = m_road ? collect(*m_road) : std::vector<Value>();
    bool same = values.size() == m_properties.size();
    for (std::size_t i = 0; same && i < values.size(); ++i)
        same = values[i].name == m_properties[i]->name();
    // Only names are compared, so the display name, unit and read-only mark of a kept property
    // stay as they were when it was made.
    if (!same) {
        signals::disconnect_all(m_connections);
        m_properties.clear();
        for (const Value& v : values) {
            auto property = std::make_shared<PresentationProperty>(v.name, v.displayName, v.unitType, v.value);
            property->setReadOnly(v.readOnly);
            m_connections += property->ValueEdited.connect([this](const PresentationProperty* edited) {
                if (edited)
                    valueEdited.emit(true, edited->name(), edited->value());
            });
            m_properties.push_back(std::move(property));
        }
    }
    // From here on properties, values and model points share one index, which modelPoint relies
    // on.
    m_modelPoints.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_modelPoints.push_back(values[i].at);
        m_properties[i]->setValue(values[i].value);
        m_properties[i]->setLocation(toLocal(values[i].at));
    }
    propertiesChanged.emit(true);
}

bool RoadPropertyProviderBase::modelPoint(const std::string& name, Vec3d& at) const
{
    for (std::size_t i = 0; i < m_properties.size() && i < m_modelPoints.size(); ++i)
        if (m_properties[i]->name() == name) {
            at = m_modelPoints[i];
            return true;
        }
    return false;
}

std::vector<FeatureProperty> RoadPropertyProviderBase::getFeatureProperties() const
{
    std::vector<FeatureProperty> out;
    for (const auto& property : m_properties) {
        FeatureProperty p;
        p.name = property->name();
        // The binding name is the part before the first underscore: "HStation_3" gives "HStation".
        p.bindingName = property->name().substr(0, property->name().find('_'));
        p.kind = HT_MiniToolBar;
        Dom value = Dom::Object();
        value["Value"] = property->value();
        Vec2d at;
        if (property->getLocation(at)) {
            Dom position = Dom::Array();
            position.append(at.x);
            position.append(at.y);
            value["Position"] = std::move(position);
        }
        value["ReadOnly"] = property->isReadOnly();
        p.value = std::move(value);
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace kvon::DesignGeometry
