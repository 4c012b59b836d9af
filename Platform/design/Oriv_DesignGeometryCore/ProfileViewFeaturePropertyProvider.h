#pragma once

// What the profile view shows of a design geometry's vertical profile, as
// feature properties for the profile-view handlers, in graph coordinates
// (station, elevation, 0): the finished profile and the ground as markup
// lines, a grip per PVI and a label with the length of each vertical curve.
// A PVI grip dragged in the graph comes back through the grip's messages:
// "_mouseLocation" previews the PVI there, "_mouseButtonUp" moves it in the
// profile; a move the profile refuses changes nothing and tells the user.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>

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

    // The messages of the PVI grips: to be given as a custom binding handler
    // of the binding "ProfileViewPVI".
    std::shared_ptr<Platform::Properties::IPropertyBindingHandler> pviActions() const;
    // Moves PVI `index`; false (nothing changed, the user told why) when the
    // profile refuses.
    bool movePVI(std::size_t index, double station, double elevation);
    const std::string& lastRefusal() const { return m_lastRefusal; }

private:
    class PVIActions;

    void onMouseLocation(const Dom& message);
    void onMouseButtonUp();
    void refuse(const std::string& why);

    std::shared_ptr<ConstraintManager> m_constraints;
    std::vector<std::pair<double, double>> m_ground;
    std::shared_ptr<PVIActions> m_actions;
    // The PVI being dragged and where the pointer has it.
    std::optional<std::pair<std::size_t, std::pair<double, double>>> m_preview;
    std::vector<std::vector<DesignGeom::PVI>> m_undo;
    std::string m_lastRefusal;
};

} // namespace DesignGeometry
} // namespace kvon
