#include <Oriv_ModelUpgrade/StyleUpgrade.h>

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

namespace kvon {

// The model store upgrades schema and data only; it converts no styles, so
// an upgrade never leaves previews to make.

bool StyleUpgrade::HasPendingStylePreviews(const DatabaseUpgradeJournal& /*journal*/)
{
    return false;
}

bool StyleUpgrade::GeneratePendingStylePreviews(DatabaseUpgradeJournal& journal, const PreviewCallback& /*preview*/)
{
    return !HasPendingStylePreviews(journal);
}

} // namespace kvon
