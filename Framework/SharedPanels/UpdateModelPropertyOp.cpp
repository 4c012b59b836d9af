#include "UpdateModelPropertyOp.h"

#include "ModelPropertyDefinition.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/ModelPropertyIsEditable.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>

namespace kvon {

UpdateModelPropertyOp::UpdateModelPropertyOp(ModelPropertyDefinition& definition)
    : m_definition(definition)
    , m_isEditable(std::make_unique<ModelPropertyIsEditable>(definition))
{
    checks()->addCheck(m_isEditable.get());
    checks()->addCheck(&ModelCanBeEditedByUser::Get());
}

UpdateModelPropertyOp::~UpdateModelPropertyOp()
{
    checks()->removeCheck(m_isEditable.get());
    checks()->removeCheck(&ModelCanBeEditedByUser::Get());
}

const char* UpdateModelPropertyOp::ID() const
{
    return "UpdateModelPropertyOp";
}

FeatureOpResult UpdateModelPropertyOp::executeImpl()
{
    return m_definition.updateDatabase() ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
