#pragma once

// The record of one model upgrade, carried through opening, the document's
// SetModel and the open-time upgrades. It owns the progress notifier that
// reports the upgrade's stages.

#include <Oriv_Data/ClassTypes.h>

#include <memory>
#include <string>

namespace kvon {

class DatabaseUpgradeJournal {
public:
    // Receives the progress of an upgrade. The default does nothing; the
    // application's notifier feeds the activity indicator.
    class ProgressNotifier {
    public:
        virtual ~ProgressNotifier();
        virtual void setStage(const std::wstring& stage);
        virtual void setDetail(const std::wstring& detail);
        virtual void setStepCount(int count);
        virtual void stepDone();
    };

    DatabaseUpgradeJournal();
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

    void setNotifier(std::unique_ptr<ProgressNotifier> n);
    ProgressNotifier* getNotifier() const;

    // Records the version the model had before it is upgraded.
    void setSourceVersion(const DbVersion& version, const std::wstring& dbPath);
    // The upgrade is kept (no rollback when the journal ends).
    void keepUpgrade();
    // Forgets the upgrade record.
    void discard();

    const std::wstring& dbPath() const { return m_dbPath; }
    bool isKept() const { return m_kept; }

private:
    std::wstring m_dbPath;
    bool m_kept = false;
};

} // namespace kvon
