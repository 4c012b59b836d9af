#include "AddProposal.h"

#include "ModelCanBeEditedByUser.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Proposals/ProposalHandler.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>

namespace kvon {

AddProposal::AddProposal()
{
    checks()->addCheck(&ModelCanBeEditedByUser::Get());
}

AddProposal::~AddProposal() = default;

const char* AddProposal::ID() const
{
    return "AddProposal";
}

FeatureOpResult AddProposal::executeImpl()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (ProposalHandler* handler = doc ? doc->GetProposalHandler() : nullptr)
        handler->AddProposal();
    return FeatureOpResult::Success;
}

} // namespace kvon
