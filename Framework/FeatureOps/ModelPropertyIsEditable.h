#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

namespace kvon {

class ModelPropertyDefinition;

// Passes when the definition's column is editable for every selected
// feature. Fixed at creation: the definitions are rebuilt when the
// selection changes.
class ModelPropertyIsEditable : public IFeatureOpCheck {
public:
    explicit ModelPropertyIsEditable(const ModelPropertyDefinition& definition);
    ~ModelPropertyIsEditable() override;
};

} // namespace kvon
