#pragma once

// The property edit policies of bridge parts: every column stays editable,
// and a change of a part's dimensions or catalogue part asks the property
// commit to rebuild its bridge (BridgeRefreshFlags): girders and girder
// segment groups by themselves, decks, piers, abutments and foundations
// through the bridge. Installed when the framework loads.

#include <Framework/Policies/IPropertyEditPolicy.h>

namespace kvon {

class BridgePartPropertyEditPolicy : public IPropertyEditPolicy {
public:
    explicit BridgePartPropertyEditPolicy(unsigned flags) : m_flags(flags) {}
    unsigned getPropertyExecutionRules(const std::wstring& columnOrPath) const override;

private:
    unsigned m_flags;
};

// Installs them into PropertyEditPolicy (again on each configuration).
void installBridgePropertyEditPolicies();

} // namespace kvon
