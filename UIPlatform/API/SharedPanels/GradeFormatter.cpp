#include "GradeFormatter.h"

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QString>

namespace kvon {

GradeFormatter::~GradeFormatter() = default;

void GradeFormatter::changing(const Platform::Properties::Property&, const Platform::Properties::Property&,
                              const Dom& value, bool*, const Dom*& newValue, std::unique_ptr<IContext>& context)
{
    const QString text = PropertyFormatStringUtils::getFormattedGrade(value.asDouble(0.0), true, true);
    auto formatted = std::make_unique<DomContext>(Dom(text.toStdString()));
    newValue = &formatted->value;
    context = std::move(formatted);
}

} // namespace kvon
