#pragma once

// What the profile view shows of a design geometry's vertical profile, as
// feature properties for the profile-view handlers, in graph coordinates
// (station, elevation, 0): the finished profile and the ground as markup
// lines, a grip per PVI and a label with the length of each vertical curve
// (at the curve's middle, with its PVI as the label's second point).
// A PVI grip dragged in the graph comes back through the grip's messages:
// "_mouseLocation" previews the PVI there, "_mouseButtonUp" moves it in the
// profile; a curve length typed into its label comes as "_typedValue"; the
// menus add and remove PVIs and curves. An edit the profile refuses changes
// nothing and tells the user; each one it takes is reported to `edited`, so
// that the owner of the geometry stores it.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class ConstraintManager;

namespace DesignGeometry {

class ProfileViewFeaturePropertyProvider : public IFeaturePropertyProvider {
public:
    // Binding names of what it publishes (custom binding handlers key on them).
    static constexpr const char* profileBinding = "ProfileViewProfile";
    static constexpr const char* groundBinding = "ProfileViewGround";
    static constexpr const char* pviBinding = "ProfileViewPVI";
    static constexpr const char* curveBinding = "ProfileViewCurveLength";

    // `ground`: (station, elevation) samples of the terrain along the line.
    explicit ProfileViewFeaturePropertyProvider(std::shared_ptr<ConstraintManager> constraints,
                                                std::vector<std::pair<double, double>> ground = {});
    ~ProfileViewFeaturePropertyProvider() override;

    std::vector<FeatureProperty> getFeatureProperties() const override;
    // Takes back the last PVI move.
    bool undo() override;

    // The messages of the PVI grips and the curve labels: to be given as a
    // custom binding handler of the bindings "ProfileViewPVI" and
    // "ProfileViewCurveLength".
    std::shared_ptr<Platform::Properties::IPropertyBindingHandler> pviActions() const;
    std::shared_ptr<Platform::Properties::IPropertyBindingHandler> curveLengthActions() const;

    // The edits, each a step of its own; false (nothing changed, the user
    // told why) when the profile refuses.
    bool movePVI(std::size_t index, double station, double elevation);
    bool setCurveLength(std::size_t index, double length);
    // A PVI on the profile at that station (on a tangent, between the ends).
    bool insertPVI(double station);
    bool removePVI(std::size_t index);
    // The longest curve that fits between the neighbours' curves.
    bool addVerticalCurve(std::size_t index);
    bool removeVerticalCurve(std::size_t index);
    const std::string& lastRefusal() const { return m_lastRefusal; }

    // Called after each edit the profile took.
    void setEditedCallback(std::function<void()> edited) { m_edited = std::move(edited); }
    std::shared_ptr<ConstraintManager> constraints() const { return m_constraints; }
    // "PVI_<n>" to n; false for another element.
    static bool pviIndex(const std::string& elementId, std::size_t& index);

private:
    class PVIActions;

    void onMouseLocation(const Dom& message);
    void onMouseButtonUp();
    void onTypedValue(const Dom& message);
    // Runs the edit on the profile; what it refuses is told with `what`.
    bool edit(const char* what, const std::function<DesignGeom::StatusCode(DesignGeom::VProfile&)>& change);
    void refuse(const std::string& why);

    std::shared_ptr<ConstraintManager> m_constraints;
    std::vector<std::pair<double, double>> m_ground;
    std::shared_ptr<PVIActions> m_actions;
    // The PVI being dragged and where the pointer has it.
    std::optional<std::pair<std::size_t, std::pair<double, double>>> m_preview;
    std::vector<std::vector<DesignGeom::PVI>> m_undo;
    std::string m_lastRefusal;
    std::function<void()> m_edited;
};

} // namespace DesignGeometry
} // namespace kvon
