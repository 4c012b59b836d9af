#pragma once

// The recipe of one row of a property panel: the row's state as named
// properties and a builder that makes the visible row with its control on
// first demand. Made by Generic, Clone or the factories below; always owned
// by a shared pointer.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPixmap;

namespace kvon::uiplatform::panel {
class Row;
}
namespace kvon::uiplatform::widget {
class Widget;
}
namespace kvon::uiplatform::controls {
class IStylePreviewControlCallbackHandler;
}
namespace kvon::uiplatform::dropdown {
class LabeledDropdown;
}

namespace kvon {

class RowConfig : public std::enable_shared_from_this<RowConfig>, public Platform::Properties::PropertyList {
public:
    using Property = Platform::Properties::Property;
    using RowPtr = std::shared_ptr<uiplatform::panel::Row>;
    using WidgetPtr = std::shared_ptr<uiplatform::widget::Widget>;
    using Builder = std::function<RowPtr(const RowConfig&)>;
    using DropdownFill = std::function<void(uiplatform::dropdown::LabeledDropdown*, const Dom& items)>;

    static std::shared_ptr<RowConfig> Generic(Builder builder, const std::string& title);
    // A configuration with the same builder and property values, without
    // the other's row, validators, callbacks or bindings.
    static std::shared_ptr<RowConfig> Clone(const RowConfig& other);

    // Built on first call and kept.
    const RowPtr& row() const;
    // A new row holding the widgets, hidden while "hidden" is true.
    RowPtr createRow(std::vector<WidgetPtr> widgets) const;
    RowPtr createRow(const WidgetPtr& widget) const;
    // The name of the row's last widget; builds the row. Empty for a row
    // without widgets.
    std::string name() const;

    std::shared_ptr<Property> getProperty(const std::string& name) const override;
    // Empty, and nothing changed, when the name is taken.
    std::shared_ptr<Property> createProperty(const std::string& name);

    std::shared_ptr<Property> title() const;
    std::shared_ptr<Property> value() const;
    std::shared_ptr<Property> editable() const;
    std::shared_ptr<Property> configurable() const;
    std::shared_ptr<Property> hideable() const;
    std::shared_ptr<Property> dynamic() const;
    std::shared_ptr<Property> hidden() const;
    std::shared_ptr<Property> tooltip() const;
    std::shared_ptr<Property> selected() const;

    // Factories of the standard rows; the name becomes the control's name.
    static std::shared_ptr<RowConfig> Textfield(const std::string& name, const std::string& title);
    static std::shared_ptr<RowConfig> TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           bool clearOnEmpty, const std::string& suffix);
    static std::shared_ptr<RowConfig> TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           bool clearOnEmpty, UnitType unitType);
    static std::shared_ptr<RowConfig> TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          int displayDecimals, int editDecimals, bool clearOnEmpty,
                                                          const std::string& suffix);
    static std::shared_ptr<RowConfig> TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          int displayDecimals, int editDecimals, bool clearOnEmpty,
                                                          UnitType unitType);
    static std::shared_ptr<RowConfig> TextfieldForUnitType(UnitType unitType, const std::string& name,
                                                           const std::string& title, bool clearOnEmpty);
    // Range forms: the field accepts only text within the limits.
    static std::shared_ptr<RowConfig> TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           int64_t minimum, int64_t maximum, bool clearOnEmpty,
                                                           const std::string& suffix);
    static std::shared_ptr<RowConfig> TextfieldForIntegers(const std::string& name, const std::string& title,
                                                           int64_t minimum, int64_t maximum, bool clearOnEmpty,
                                                           UnitType unitType);
    static std::shared_ptr<RowConfig> TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          double minimum, double maximum, int displayDecimals,
                                                          int editDecimals, bool clearOnEmpty,
                                                          const std::string& suffix);
    static std::shared_ptr<RowConfig> TextfieldForDoubles(const std::string& name, const std::string& title,
                                                          double minimum, double maximum, int displayDecimals,
                                                          int editDecimals, bool clearOnEmpty, UnitType unitType);
    static std::shared_ptr<RowConfig> TextfieldForUnitType(UnitType unitType, const std::string& name,
                                                           const std::string& title, double minimum,
                                                           double maximum, bool clearOnEmpty);
    static std::shared_ptr<RowConfig> Linkfield(const std::string& name, const std::string& title,
                                                const std::string& linkButtonTitle,
                                                const std::string& linkButtonTooltip,
                                                std::function<void(const RowConfig&)> clicked);
    static std::shared_ptr<RowConfig> IconButton(const std::string& name, const std::string& title,
                                                 const std::string& iconName,
                                                 std::function<void(const RowConfig&)> clicked);
    static std::shared_ptr<RowConfig> LabeledLinkButton(const std::string& name, const std::string& title,
                                                        std::function<void(const RowConfig&)> clicked);
    // The control is named after the title; callers fill and read it through row().
    static std::shared_ptr<RowConfig> SearchComboBox(const std::string& name, const std::string& title);
    // The image function fills link text, image (a colour text "#RRGGBB[AA]"
    // or "xRRGGBB[AA]", else a file path) and tooltip for a value.
    using LinkImagePathFunction = std::function<void(const RowConfig&, const std::string& value,
                                                     std::string& linkText, std::string& imagePath,
                                                     std::string& tooltip)>;
    using LinkImagePixmapFunction = std::function<void(const RowConfig&, const std::string& value,
                                                       std::string& linkText, QPixmap& image, std::string& tooltip)>;
    using LinkImageAction = std::function<void(const RowConfig&)>;
    // Without a second action the link is switched off.
    static std::shared_ptr<RowConfig> PartLinkImage(const std::string& name, const std::string& linkInfo,
                                                    const std::string& title, LinkImagePathFunction image,
                                                    LinkImageAction firstAction, LinkImageAction secondAction,
                                                    bool imageEnabled);
    static std::shared_ptr<RowConfig> PartLinkImage(const std::string& name, const std::string& linkInfo,
                                                    const std::string& title, LinkImagePixmapFunction image,
                                                    LinkImageAction firstAction, LinkImageAction secondAction,
                                                    bool imageEnabled);
    static std::shared_ptr<RowConfig> Textedit(const std::string& name, const std::string& placeholder,
                                               const std::string& editableTooltip);
    static std::shared_ptr<RowConfig> ToggleButton(const std::string& name, const std::string& title,
                                                   const std::wstring& styleSheet);
    static std::shared_ptr<RowConfig> DatePicker(const std::string& name, const std::string& title,
                                                 const std::string& dateFormat);
    static std::shared_ptr<RowConfig> Dropdown(const std::string& name, const std::string& title, DropdownFill fill,
                                               bool style);
    static std::shared_ptr<RowConfig> Dropdown(const std::string& name, const std::string& title, bool style);
    static std::shared_ptr<RowConfig> SpinBoxForInt(const std::string& name, const std::string& title, int minimum,
                                                    int maximum, int step, const std::string& suffix);
    static std::shared_ptr<RowConfig> SpinBoxForDouble(const std::string& name, const std::string& title,
                                                       UnitType unitType, int decimals, const double& minimum,
                                                       const double& maximum, const double& step,
                                                       const std::string& suffix);
    static std::shared_ptr<RowConfig> Slider(const std::string& name, const std::string& title,
                                             std::function<void(const Dom&)> dragged, double valueMinimum,
                                             double valueMaximum, int sliderMinimum, int sliderMaximum,
                                             double valuePivot, int sliderPivot);
    static std::shared_ptr<RowConfig>
    StylePreviewControl(const std::string& name, const std::string& title,
                        const std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>& handler);
    static Dom DropdownItem(const std::string& text, const std::string& key);
    static Dom DropdownNavigationItem(const std::string& text, const std::string& key, int index);

private:
    explicit RowConfig(Builder builder);
    RowConfig(const RowConfig& other);
    ~RowConfig() override;
    static std::shared_ptr<RowConfig> Own(RowConfig* config);

    template <typename Control>
    void bindEditable(const std::shared_ptr<Control>& control) const;
    template <typename Control>
    void bindTooltip(const std::shared_ptr<Control>& control) const;
    // Gives the text field that the builder makes a Qt validator of the range.
    static std::shared_ptr<RowConfig> WithRange(std::shared_ptr<RowConfig> config, bool integers, double minimum,
                                                double maximum);
    static WidgetPtr CreateEditableTextfield(const RowConfig& config, const std::string& name,
                                             const std::string& title, bool bindEditable);
    // The control in a stack with a read-only "Various values" field that
    // shows instead while the row's value is an array (a mixed selection).
    static WidgetPtr CreateVariousValuesStack(const RowConfig& config, const WidgetPtr& control,
                                              const std::string& name, const std::string& title);

    Builder m_builder;
    mutable RowPtr m_row;
};

} // namespace kvon
