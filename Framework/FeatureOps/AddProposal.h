#pragma once

// Starts the interactive creation of a proposal from the active one: the
// active document's proposal handler asks for the name and creates it. Runs
// only while the user may edit the model.

#include <Oriv_Application/IFeatureOp.h>

namespace kvon {

class AddProposal : public IFeatureOp {
public:
    AddProposal();
    ~AddProposal() override;

    const char* ID() const override;

protected:
    // Success whatever the user chose: a cancelled dialog is no failure.
    FeatureOpResult executeImpl() override;
};

} // namespace kvon
