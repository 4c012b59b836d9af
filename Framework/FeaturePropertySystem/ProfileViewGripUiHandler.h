#pragma once

// The grips of the profile view (the PVIs): one point per grip property on
// the profile-view graph, at the property's point taken as graph
// coordinates (station, elevation). A left press on a grip selects it for
// the core, a drag sends the core "_mouseLocation" messages and the release
// "_mouseButtonUp"; the core answers by changing the grip property, so a
// move it refuses leaves the grip where it was. A right press on a grip
// selects it and asks the core for its menu. Grips take the graph's mouse
// before its lines and labels.

#include <Framework/FeaturePropertySystem/GripUiHandler.h>
#include <Framework/FeaturePropertySystem/ProfileViewGraph.h>
#include <Framework/Graphs/GraphCanvas.h>

#include <QPointF>

namespace kvon {
struct SelectionInfo;

namespace DesignGeometry {

class ProfileViewGripUiHandler : public GripUiHandler {
public:
    ProfileViewGripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ProfileViewGripUiHandler() override;

    struct ProfileGrip {
        QPointF at;
        std::string gripType;
        std::vector<std::string> elementIds;
        std::weak_ptr<Property> property;
    };

    const LocalCSTransforms* localEditCS() const override;
    ICanvas* canvas() const override;
    GraphCanvas* graphCanvas() const;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    void initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages) override;

    // Mouse input on the graph; true when it concerned a grip.
    bool onGraphMouse(const GraphCanvas::MouseInput& input);

    const std::map<std::string, ProfileGrip>& profileGrips() const { return m_profileGrips; }
    const std::string& draggedGrip() const { return m_dragged; }

private:
    struct Messages {
        std::shared_ptr<Property> mouseLocation;
        std::shared_ptr<Property> mouseButtonUp;
    };

    bool readGrip(const Property& source, const Property& gripProperty, ProfileGrip& grip);
    void drawGrip(const std::string& name, const ProfileGrip& grip);
    std::string gripAt(const GraphCanvas::MouseInput& input) const;
    SelectionInfo gripSelection(const ProfileGrip& grip) const;
    void selectGrip(const ProfileGrip& grip);

    std::map<std::string, ProfileGrip> m_profileGrips;
    std::map<std::string, Messages> m_messages;
    std::shared_ptr<Property> m_selectionChanged;
    std::shared_ptr<Property> m_cursor;
    std::shared_ptr<Property> m_menuRequest;
    std::string m_dragged;
    bool m_moved = false;
    // Grips take the graph's mouse first: they stand on the lines and beside the labels.
    static constexpr int graphHookPriority = 2;
    ProfileViewGraphHook m_hook{this, graphHookPriority,
                                [this](const GraphCanvas::MouseInput& input) { return onGraphMouse(input); }};
};

} // namespace DesignGeometry
} // namespace kvon
