#pragma once

#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>

namespace kvon {

// Passes while the user may edit the active model: every check of its
// sequence passes, and the sequence holds the writeable-document check.
// Operations that change the model add it to their own check sequences.
class ModelCanBeEditedByUser : public IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence> {
public:
    void addCheck(IFeatureOpCheck* check) override;
    void removeCheck(IFeatureOpCheck* check) override;

protected:
    ModelCanBeEditedByUser() = default;
    ~ModelCanBeEditedByUser() override;

private:
    friend class IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>;
    ModelCanBeEditedByUser(const ModelCanBeEditedByUser&) = delete;
    ModelCanBeEditedByUser(ModelCanBeEditedByUser&&) = delete;

    void initImpl() override;
};

} // namespace kvon
