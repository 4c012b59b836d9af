#pragma once

// Typed values of a geometry being drawn, as the action binding handler of
// its "RadiusAnnotation" and "LengthAnnotation" labels: the label of an
// element that can take a value is editable, and the UI writes
// {"_elemId": {"BaseId": "{guid}", ..}, "Radius" | "Length": value} into the
// target property, which the draw controller applies as one undo step. A
// refused value changes nothing; the label shows the kept value again.

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>

#include <memory>

namespace kvon::Platform::Properties {
class PropertyList;
}

namespace kvon::DesignGeometry {

class DrawToolController;

class CreationElementValueBindingHandler : public FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    explicit CreationElementValueBindingHandler(const std::shared_ptr<DrawToolController>& controller);
    ~CreationElementValueBindingHandler() override;

    bool runAction(const std::string& actionId, const Dom& argument) override;
    // "Radius" for an arc's radius label, "Length" for the length label of an
    // arc, a spiral or the first or last tangent; null for any other element.
    std::shared_ptr<Platform::Properties::Property> getTargetProperty(const std::string& baseId,
                                                                      const std::string& bindingName) const override;

private:
    void apply(bool radius, const Dom& value);

    std::weak_ptr<DrawToolController> m_controller;
    std::unique_ptr<Platform::Properties::PropertyList> m_targets;
};

} // namespace kvon::DesignGeometry
