#pragma once

// A binder that shows the model value as the user reads it: converted into
// the display unit, in the application's locale, with its unit text. Text
// the user types is read back the same way: the unit text may stay, the
// locale's separators are understood, and text that is no number is not
// written to the model.

#include <Framework/AssetCard/PropertyBinderWithUnitType.h>

#include <QString>

#include <locale>
#include <optional>
#include <string>

namespace kvon {

class PropertyBinderWithFormatting : public PropertyBinderWithUnitType {
public:
    explicit PropertyBinderWithFormatting(UnitType unitType = UT_Dimensionless, bool hideUnitText = false);
    // A plain number (unit type 1) followed by `unitText`.
    explicit PropertyBinderWithFormatting(const std::string& unitText);
    ~PropertyBinderWithFormatting() override;

    // "--" for a value that is not finite.
    static std::string getFormattedPropertyValue(double value, UnitType unitType, bool hideUnitText,
                                                 const std::string& unitText);

    // The unit text written after a number of the unit type; for unit type
    // 1 the given text.
    static std::string DisplayedUnitText(UnitType unitType, const std::string& unitText);

    // Text with the locale's decimal point and group separator read as a
    // number; nothing when it is none.
    static std::optional<double> ReadNumber(QString text, const std::locale& locale);

protected:
    Dom formatValueForDisplay() const override;
    Dom parseWidgetValue() const override;

private:
    bool m_hideUnitText = false;
    std::string m_unitText;
};

} // namespace kvon
