#pragma once

// The properties of a geometry being drawn, from its draw controller:
//   "DataPoints"   (binding "DataPoints", markup): {"Points": [[x, y, z]..],
//                  "Closed": bool}, the clicked vertices in the local frame;
//   "_markupDataPoints" (binding "_markupDataPoints", markup): the same
//                  vertices as a bare [[x, y, z]..] list, for the markup gizmo;
//   "PIGrip_<i>"   (binding "PIGrip", grip): {"Point": [x, y, z],
//                  "GripType": 3, "Key": i} for each inner vertex i;
//   "Radius_<id>"  (binding "RadiusAnnotation", annotation) for each curve and
//   "Length_<id>"  (binding "LengthAnnotation", annotation) for each element:
//                  {"Value": .., "Position": [x, y, z], "Element": "{guid}"},
//                  <id> the element id, which stays while the element stays;
//   "StatusLine"   (binding "StatusLine", status line): {"Text": prompt,
//                  "Length": alignment length, "Points": vertex count}.
// The labels take their look from "_annoInfoStruct" of their binding name
// in the UI style configuration. Every property is for display: typed
// values go through CreationElementValueBindingHandler.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon::DesignGeometry {

class DrawToolController;

class DesignGeometryCreationFeaturePropertyProvider : public IFeaturePropertyProvider {
public:
    explicit DesignGeometryCreationFeaturePropertyProvider(const std::shared_ptr<DrawToolController>& controller);
    ~DesignGeometryCreationFeaturePropertyProvider() override;

    std::vector<FeatureProperty> getFeatureProperties() const override;
    // The controller's undo of the last click.
    bool undo() override;
    // A tool's own properties of the drawn geometry, listed after these and
    // asked again whenever the geometry changes.
    void addSubProvider(std::shared_ptr<IFeaturePropertyProvider> provider);

protected:
    // A published point from one in the geometry's frame (plan offsets from
    // its reference point, model heights): the draw tool's frame starts
    // there, so by default the same.
    virtual Vec3d publishedPoint(const Vec3d& point, const Vec3d& reference) const;

private:
    std::weak_ptr<DrawToolController> m_controller;
    std::vector<std::shared_ptr<IFeaturePropertyProvider>> m_subProviders;
    signals::connection m_connection;
};

} // namespace kvon::DesignGeometry
