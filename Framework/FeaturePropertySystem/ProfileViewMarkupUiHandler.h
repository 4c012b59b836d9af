#pragma once

// The markup of the profile view: each element property's line drawn on
// the profile-view graph, its points taken as graph coordinates (station,
// elevation), always as a plain solid line in the profile colour. There is
// no local edit coordinate system and no 3-D canvas.

#include <Framework/FeaturePropertySystem/MarkupUiHandler.h>

namespace kvon {
class GraphCanvas;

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

protected:
    bool updateHelperGizmo(const Property* source, const Property& property, bool create) override;

private:
    void drawLine(GraphCanvas& graph, const std::string& name, const HelperGizmoInfo& record) const;
};

} // namespace DesignGeometry
} // namespace kvon
