#pragma once

// The station and length fields of a component-road range grip: a leading
// minus is refused as it is typed; anything else is left to the grip, which
// reads the number when the edit is committed.

#include <QDoubleValidator>

namespace kvon {

class ComponentRoadParameterValidator : public QDoubleValidator {
    Q_OBJECT

public:
    ComponentRoadParameterValidator();
    ~ComponentRoadParameterValidator() override;

    State validate(QString& input, int& position) const override;
};

} // namespace kvon
