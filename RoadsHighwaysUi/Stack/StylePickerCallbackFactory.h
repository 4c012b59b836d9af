#pragma once

// The style and colour rows of the road-component stack: a decoration is
// offered 3-D model styles, every other component materials; a style row
// over a value that is a colour shows no current style.

#include <UIPlatform/API/SharedPanels/IStyleControlCallbackFactory.h>

#include <memory>
#include <string>
#include <vector>

#include <Styles/StyleType.h>

namespace kvon {

class RoadComponentSelectionSetHelper;

class StylePickerCallbackFactory : public IStyleControlCallbackFactory {
public:
    static constexpr const char* AssetName = "RoadComponent";

    explicit StylePickerCallbackFactory(std::shared_ptr<RoadComponentSelectionSetHelper> helper);
    ~StylePickerCallbackFactory() override;

    std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>
    createCallbackHandler(const std::string& propertyName, const std::string& representation) override;

    // What the style rows are given, by the helper's sub-selected component.
    static std::vector<StyleType> styleTypes(const std::weak_ptr<RoadComponentSelectionSetHelper>& helper);
    static std::string currentStyle(const std::weak_ptr<RoadComponentSelectionSetHelper>& helper,
                                    const std::string& propertyName);

private:
    std::shared_ptr<RoadComponentSelectionSetHelper> m_helper;
};

} // namespace kvon
