#pragma once

// The record of one model upgrade, carried through opening, the document's
// SetModel and the open-time upgrades. It owns the progress notifier that
// reports the upgrade's stages and, for an upgrade in place, the rollback
// point: a journal that ends without keepUpgrade puts the model back as it
// was before the upgrade.

#include <Oriv_Data/ClassTypes.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

class RollbackUpgrade;

class DatabaseUpgradeJournal {
public:
    // Receives the progress of an upgrade. The default does nothing; the
    // application's notifier feeds the activity indicator.
    class ProgressNotifier {
    public:
        virtual ~ProgressNotifier();
        virtual void setStage(const std::wstring& stage);
        virtual void setDetail(const std::wstring& detail);
        virtual void setStepCount(std::uint64_t count);
        virtual void stepDone();
    };

    DatabaseUpgradeJournal();
    // Rolls an unkept upgrade in place back (see RollbackUpgrade).
    ~DatabaseUpgradeJournal();
    DatabaseUpgradeJournal(const DatabaseUpgradeJournal&) = delete;
    DatabaseUpgradeJournal& operator=(const DatabaseUpgradeJournal&) = delete;

    std::unique_ptr<ProgressNotifier> notifier;
    bool upgradeInPlace = false;        // a fresh journal is all zero, false and empty
    bool regenerate = false;
    bool roadsModified = false;
    bool featuresModified = false;
    DbVersion sourceVersion;            // the version before the upgrade
    bool upgraded = false;              // true once setSourceVersion named an older model
    // Set by a copy of a road-network model older than the road upgrade: the
    // copy still needs its roads finalised and its topology rebuilt, which
    // its first open does.
    uint8_t topologyUpdateRequired = 0;
    // The model as it was before an upgrade in place; null when none.
    std::unique_ptr<RollbackUpgrade> rollback;

    void setNotifier(std::unique_ptr<ProgressNotifier> n);
    ProgressNotifier* getNotifier() const;

    // Records the version the model had before it is upgraded. The first
    // call wins. For an upgrade in place it also backs the model up (its
    // database and files folder without the unversioned folder); when that
    // fails the upgrade goes on without a rollback point, with an error logged.
    void setSourceVersion(const DbVersion& version, const std::wstring& dbPath);
    // The upgrade is kept: the rollback point is deleted without restoring.
    void keepUpgrade();
    // Back to a fresh journal. A rollback point is dropped without
    // restoring: a reset journal has nothing to undo (the copy it served
    // failed, the model it backed up was never touched by it).
    void reset();

    const std::wstring& dbPath() const { return m_dbPath; }
    bool isKept() const { return m_kept; }

private:
    void dropRollback();

    std::wstring m_dbPath;
    bool m_kept = false;
};

} // namespace kvon
