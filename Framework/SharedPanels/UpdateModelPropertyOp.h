#pragma once

#include <Oriv_Application/IFeatureOp.h>

#include <memory>

namespace kvon {

class ModelPropertyDefinition;
class ModelPropertyIsEditable;

// Writes an edited property row back to the model. Runs only while the
// row's column is editable and the user may edit the model.
class UpdateModelPropertyOp : public IFeatureOp {
public:
    // The definition owns the operation and outlives it.
    explicit UpdateModelPropertyOp(ModelPropertyDefinition& definition);
    ~UpdateModelPropertyOp() override;

protected:
    const char* ID() const override;

private:
    FeatureOpResult executeImpl() override;

    ModelPropertyDefinition& m_definition;
    std::unique_ptr<ModelPropertyIsEditable> m_isEditable;
};

} // namespace kvon
