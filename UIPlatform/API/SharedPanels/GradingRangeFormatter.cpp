#include "GradingRangeFormatter.h"

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QString>

namespace kvon {

GradingRangeFormatter::~GradingRangeFormatter() = default;

void GradingRangeFormatter::changing(const Platform::Properties::Property&, const Platform::Properties::Property&,
                                                           const Dom& value, bool*, const Dom*& newValue,
                                                           std::unique_ptr<IContext>& context)
{
    const auto part = [](const Dom& x) {
        return PropertyFormatStringUtils::getFormattedGrade(x.asDouble(0.0), true, true);
    };
    // One pass over the pattern, so a "%" inside a formatted part is never taken for a placeholder.
    const QString text = QStringLiteral("%1 - %2").arg(part(value[0]), part(value[1]));
    auto formatted = std::make_unique<DomContext>(Dom(text.toStdString()));
    newValue = &formatted->value;
    context = std::move(formatted);
}

} // namespace kvon
