/*
 * Puts the writeable-document check into the sequence at first use and passes later additions and
 * removals on to FeatureOpCheckSequence without change.
 */
#include "ModelCanBeEditedByUser.h"

#include "WriteableDocCheck.h"

namespace kvon {

ModelCanBeEditedByUser::~ModelCanBeEditedByUser() = default;

void ModelCanBeEditedByUser::addCheck(IFeatureOpCheck* check)
{
    FeatureOpCheckSequence::addCheck(check);
}

void ModelCanBeEditedByUser::removeCheck(IFeatureOpCheck* check)
{
    FeatureOpCheckSequence::removeCheck(check);
}

void ModelCanBeEditedByUser::initImpl()
{
    addCheck(&WriteableDocCheck::Get());
}

} // namespace kvon
