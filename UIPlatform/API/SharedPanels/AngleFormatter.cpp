#include "AngleFormatter.h"

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_Platform/Units/UnitConverter.h>

#include <QString>

namespace kvon {

AngleFormatter::~AngleFormatter() = default;

void AngleFormatter::changing(const Platform::Properties::Property&, const Platform::Properties::Property&,
                              const Dom& value, bool*, const Dom*& newValue, std::unique_ptr<IContext>& context)
{
    // Held in radians; shown in degrees, the angle unit's base.
    const double degrees = UnitConverter::UnitToMeters(UOM_Radian, value.asDouble(0.0));
    const QString text = PropertyFormatStringUtils::getFormattedAngle(degrees, true, true);
    auto formatted = std::make_unique<DomContext>(Dom(text.toStdString()));
    newValue = &formatted->value;
    context = std::move(formatted);
}

} // namespace kvon
