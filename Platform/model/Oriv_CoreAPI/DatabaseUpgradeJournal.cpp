/*
 * Tracks one model upgrade and, for an upgrade in place, holds the backup that can undo it.
 * setSourceVersion records the starting version and makes the backup, keepUpgrade and reset let
 * the backup go without restoring, and the destructor lets go of one that is still held.
 * upgradeInPlace has to be set before setSourceVersion, because once a version is recorded later
 * calls return at once and make no backup.
 */
#include "DatabaseUpgradeJournal.h"

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/RollbackUpgrade.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QString>

namespace kvon {

DatabaseUpgradeJournal::ProgressNotifier::~ProgressNotifier() = default;
void DatabaseUpgradeJournal::ProgressNotifier::setStage(const std::wstring&) {}
void DatabaseUpgradeJournal::ProgressNotifier::setDetail(const std::wstring&) {}
void DatabaseUpgradeJournal::ProgressNotifier::setStepCount(std::uint64_t) {}
void DatabaseUpgradeJournal::ProgressNotifier::stepDone() {}

DatabaseUpgradeJournal::DatabaseUpgradeJournal() = default;

DatabaseUpgradeJournal::~DatabaseUpgradeJournal()
{
    // The rollback first, while the notifier still exists.
    rollback.reset();
}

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

// A default DbVersion stands for nothing recorded yet, so passing one leaves the next call free to
// record again.
void DatabaseUpgradeJournal::setSourceVersion(const DbVersion& version, const std::wstring& dbPath)
{
    // The first recorded version is the one the upgrade started from.
    if (!(sourceVersion == DbVersion()))
        return;
    sourceVersion = version;
    m_dbPath = dbPath;
    upgraded = true;
    if (!upgradeInPlace || rollback)
        return;
    const std::wstring filesPath = DatabaseSchema::FilesPath(File::AbsoluteFilePath(dbPath));
    auto point = std::make_unique<RollbackUpgrade>();
    if (point->backup(dbPath, filesPath, DatabaseSchema::UnverPath(filesPath)))
        rollback = std::move(point);
    else
        KVON_LOG(Log::Error, "The model " << QString::fromStdWString(dbPath)
                                          << " is upgraded without a way back: it could not be backed up");
}

void DatabaseUpgradeJournal::dropRollback()
{
    if (!rollback)
        return;
    // The mark has to be set before the reset below destroys the point, since a point that is not
    // marked as kept restores the model.
    rollback->setKept(true);
    rollback.reset();
}

void DatabaseUpgradeJournal::keepUpgrade()
{
    m_kept = true;
    dropRollback();
}

void DatabaseUpgradeJournal::reset()
{
    dropRollback();
    notifier.reset();
    upgradeInPlace = false;
    regenerate = false;
    roadsModified = false;
    featuresModified = false;
    sourceVersion = DbVersion();
    upgraded = false;
    topologyUpdateRequired = 0;
    m_dbPath.clear();
    m_kept = false;
}

} // namespace kvon
