#include "DatabaseUpgradeJournal.h"

namespace kvon {

DatabaseUpgradeJournal::ProgressNotifier::~ProgressNotifier() = default;
void DatabaseUpgradeJournal::ProgressNotifier::setStage(const std::wstring&) {}
void DatabaseUpgradeJournal::ProgressNotifier::setDetail(const std::wstring&) {}
void DatabaseUpgradeJournal::ProgressNotifier::setStepCount(int) {}
void DatabaseUpgradeJournal::ProgressNotifier::stepDone() {}

DatabaseUpgradeJournal::DatabaseUpgradeJournal() = default;
DatabaseUpgradeJournal::~DatabaseUpgradeJournal() = default;

void DatabaseUpgradeJournal::setNotifier(std::unique_ptr<ProgressNotifier> n)
{
    // The new notifier is in place before the old one goes.
    std::unique_ptr<ProgressNotifier> old = std::move(notifier);
    notifier = std::move(n);
}

DatabaseUpgradeJournal::ProgressNotifier* DatabaseUpgradeJournal::getNotifier() const
{
    return notifier.get();
}

void DatabaseUpgradeJournal::setSourceVersion(const DbVersion& version, const std::wstring& dbPath)
{
    // The first recorded version is the one the upgrade started from.
    if (!(sourceVersion == DbVersion()))
        return;
    sourceVersion = version;
    m_dbPath = dbPath;
    upgraded = true;
}

void DatabaseUpgradeJournal::keepUpgrade()
{
    m_kept = true;
}

void DatabaseUpgradeJournal::discard()
{
    notifier.reset();
    upgradeInPlace = false;
    regenerate = false;
    roadsModified = false;
    featuresModified = false;
    sourceVersion = DbVersion();
    upgraded = false;
    m_dbPath.clear();
    m_kept = false;
}

} // namespace kvon
