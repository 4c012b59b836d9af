/*
 * Creates the callback objects behind the colour and style rows of a road component.
 * createCallbackHandler picks the kind by the row's representation, and the style picker gets
 * functions that call styleTypes and currentStyle when it asks. Both look up the component at that
 * moment, so an existing picker follows a changed sub-selection.
 */
#include "StylePickerCallbackFactory.h"

#include "RoadComponentSelectionSetHelper.h"
#include "RoadComponentViewModelHelper.h"

#include <Framework/SharedPanels/ColorPickerCallbacks.h>
#include <Framework/SharedPanels/StylePickerCallbacks.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Styles/Style.h>
#include <UIPlatform/API/LayoutManagement/IViewModelProperty.h>

namespace kvon {

namespace {

constexpr int kSpcfModelStyle = 9;
constexpr int kSpcfMaterialStyle = 11;

std::string spcfAssetName()
{
    return StylePickerCallbackFactory::AssetName;
}

} // namespace

StylePickerCallbackFactory::StylePickerCallbackFactory(std::shared_ptr<RoadComponentSelectionSetHelper> helper)
    : m_helper(std::move(helper))
{
}

StylePickerCallbackFactory::~StylePickerCallbackFactory() = default;

std::vector<StyleType> StylePickerCallbackFactory::styleTypes(const std::weak_ptr<RoadComponentSelectionSetHelper>& helper)
{
    // If the helper is gone or has no view model helper, the answer falls back to the material
    // style.
    const auto owner = helper.lock();
    RoadComponentViewModelHelper* models = owner ? owner->viewModelHelper() : nullptr;
    const bool decoration = models && std::string(models->assetID()) == "Decoration";
    return {StyleType(decoration ? kSpcfModelStyle : kSpcfMaterialStyle)};
}

// Returns an empty string when any step of the lookup fails: no helper, no such property, no
// value, or a value that is not a string.
std::string StylePickerCallbackFactory::currentStyle(const std::weak_ptr<RoadComponentSelectionSetHelper>& helper,
                                                     const std::string& propertyName)
{
    const auto owner = helper.lock();
    RoadComponentViewModelHelper* models = owner ? owner->viewModelHelper() : nullptr;
    const auto property = models ? models->getProperty(propertyName, std::string()) : nullptr;
    const auto value = property ? property->value() : nullptr;
    if (!value)
        return std::string();
    const std::string text = value->getValue().isString() ? value->getValue().asString() : std::string();
    // A colour row stores its colour in the same property.
    Color colour;
    // Text that parses as a colour is not a style name, so it is reported as no current style.
    return parseColor(colour, text.c_str()) ? std::string() : text;
}

std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>
StylePickerCallbackFactory::createCallbackHandler(const std::string& propertyName, const std::string& representation)
{
    if (representation == "ColorPicker")
        return std::make_shared<ColorPickerCallbacks>(StylePreviewCallbacksBase::AssetNameFunction(spcfAssetName),
                                                      propertyName, true);
    // Any other representation gets null.
    if (representation != "StylePicker")
        return nullptr;
    // The lambdas hold a weak pointer so that a picker does not keep the helper alive; only the
    // factory itself owns a share.
    const std::weak_ptr<RoadComponentSelectionSetHelper> helper = m_helper;
    return std::make_shared<StylePickerCallbacks>([helper] { return styleTypes(helper); },
                                                  StylePreviewCallbacksBase::AssetNameFunction(spcfAssetName),
                                                  propertyName,
                                                  [helper, propertyName] { return currentStyle(helper, propertyName); },
                                                  false);
}

} // namespace kvon
