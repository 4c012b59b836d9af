#pragma once

// The property UI handler of focus areas: for each property whose binding
// handler carries an area outline (its annotation points, in local edit
// coordinates) a focus-area highlighter of the canvas's theme engine shows
// the area draped on the terrain, and follows the property's changes.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace theme {
class FocusAreaHighlighter;
}

namespace DesignGeometry {

class ThemingUiHandler : public FeaturePropertyUiHandlerBase {
public:
    ThemingUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ThemingUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    // Hides the areas of vanished properties (their entries stay); with
    // none left shown the theme engine is cleared.
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    // Clears every area; the entries stay, without highlighter.
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    const std::map<std::string, std::shared_ptr<theme::FocusAreaHighlighter>>& highlighters() const
    {
        return m_highlighters;
    }

private:
    std::vector<Vec3d> gatherOutline(const Property& source, const Property& property) const;
    // Terrain heights for NaN z, and the first point again at the end.
    std::vector<Vec3d> drapeAndClose(std::vector<Vec3d> outline) const;
    void clearThemeEngine() const;

    std::map<std::string, std::shared_ptr<theme::FocusAreaHighlighter>> m_highlighters;
};

} // namespace DesignGeometry
} // namespace kvon
