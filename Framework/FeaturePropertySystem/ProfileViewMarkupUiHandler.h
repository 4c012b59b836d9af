#pragma once

// The markup of the profile view: each element property's line drawn on
// the profile-view graph, its points taken as graph coordinates (station,
// elevation), always as a plain solid line in the profile colour. There is
// no local edit coordinate system; the canvas is the graph's. On the graph a line
// under the pointer is drawn wider, a left press selects it (and tells the
// core), and a right press on it asks the core for its menu.

#include <Framework/FeaturePropertySystem/MarkupUiHandler.h>
#include <Framework/FeaturePropertySystem/ProfileViewGraph.h>
#include <Framework/Graphs/GraphCanvas.h>

namespace kvon {

namespace DesignGeometry {

class ProfileViewMarkupUiHandler : public MarkupUiHandler {
public:
    ProfileViewMarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ProfileViewMarkupUiHandler() override;

    static const Color lineColour;

    const LocalCSTransforms* localEditCS() const override;
    ICanvas* canvas() const override;
    GraphCanvas* graphCanvas() const;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    bool refreshElement(const std::string& name) override;
    void initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages) override;

    // Mouse input on the graph; true when it took it (a right press on a line).
    bool onGraphMouse(const GraphCanvas::MouseInput& input);
    const std::string& graphHovered() const { return m_graphHovered; }
    const std::string& graphSelected() const { return m_graphSelected; }
    // Pen widths (pixels) of a line as it is and hovered or selected.
    static constexpr double lineWidth = 2.0;
    static constexpr double highlightedLineWidth = 4.0;

protected:
    bool updateHelperGizmo(const Property* source, const Property& property, bool create) override;

private:
    void drawLine(GraphCanvas& graph, const std::string& name, const HelperGizmoInfo& record) const;
    // The nearest visible line within the pick distance; empty when none.
    std::string lineAt(const GraphCanvas::MouseInput& input, QPointF* nearest = nullptr) const;
    void highlight(const std::string& hovered, const std::string& selected);

    std::shared_ptr<Property> m_selectionChanged;
    std::shared_ptr<Property> m_menuRequest;
    std::string m_graphHovered;
    std::string m_graphSelected;
    // Lines take the graph's mouse after the grips and labels that stand on them.
    static constexpr int graphHookPriority = 0;
    ProfileViewGraphHook m_hook{this, graphHookPriority,
                                [this](const GraphCanvas::MouseInput& input) { return onGraphMouse(input); }};
};

} // namespace DesignGeometry
} // namespace kvon
