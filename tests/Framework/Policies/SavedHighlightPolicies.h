#pragma once

// The highlight registry is the process's: a test that changes it keeps
// one of these for as long as the change may last, and the registry is put
// back as it was.

#include <Framework/KvonApplication.h>
#include <Framework/Policies/AssetHighlightPolicy.h>

namespace policytest {

struct SavedHighlightPolicies {
    kvon::AssetHighlightPolicy saved;
    SavedHighlightPolicies() { saved = *kvon::AssetHighlightPolicy::Instance(); }
    ~SavedHighlightPolicies() { *kvon::AssetHighlightPolicy::Instance() = saved; }
    SavedHighlightPolicies(const SavedHighlightPolicies&) = delete;
    SavedHighlightPolicies& operator=(const SavedHighlightPolicies&) = delete;
};

// The registry as the application configures it, for one test.
struct ConfiguredPolicies : SavedHighlightPolicies {
    ConfiguredPolicies() { kvon::KvonApplication::ConfigurePolicies(); }
};

} // namespace policytest
