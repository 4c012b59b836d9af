#include "ElevationRangeFormatter.h"

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QString>

namespace kvon {

ElevationRangeFormatter::~ElevationRangeFormatter() = default;

void ElevationRangeFormatter::changing(const Platform::Properties::Property&, const Platform::Properties::Property&,
                                       const Dom& value, bool*, const Dom*& newValue,
                                       std::unique_ptr<IContext>& context)
{
    const auto part = [](const Dom& x) {
        return PropertyFormatStringUtils::getConvertedAndFormattedElevation(x.asDouble(0.0), true, true);
    };
    // One pass over the pattern, so a "%" inside a formatted part is never taken for a placeholder.
    const QString text = QStringLiteral("%1 - %2").arg(part(value[0]), part(value[1]));
    auto formatted = std::make_unique<DomContext>(Dom(text.toStdString()));
    newValue = &formatted->value;
    context = std::move(formatted);
}

} // namespace kvon
