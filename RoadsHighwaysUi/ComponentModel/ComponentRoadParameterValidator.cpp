/*
 * The override replaces QDoubleValidator's own check, so text is tested by its first character and
 * not parsed.
 */
#include "ComponentRoadParameterValidator.h"

namespace kvon {

ComponentRoadParameterValidator::ComponentRoadParameterValidator() : QDoubleValidator(nullptr)
{
    setNotation(QDoubleValidator::StandardNotation);
}

ComponentRoadParameterValidator::~ComponentRoadParameterValidator() = default;

QValidator::State ComponentRoadParameterValidator::validate(QString& input, int&) const
{
    // Empty text is accepted; "-5" is refused.
    return input.startsWith(QLatin1Char('-')) ? Invalid : Acceptable;
}

} // namespace kvon
