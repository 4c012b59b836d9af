#pragma once

// The rollback point of a model upgraded in place. backup() saves the model
// database and the versioned content of its files folder (everything but
// the unversioned folder, which holds the model's lock and caches) into a
// private temporary folder. Destroying the point puts that back unless it
// was kept; kept, the saved copy is simply deleted.
//
// The restore replaces the database through SQLite's online backup (one
// transaction: it either fully happens or not at all) and the files folder
// content by renames of a staged copy, undone if a later step fails. A
// restore that fails leaves the saved copy on disk and logs where it is.
//
// One owner, one thread at a time.

#include <memory>
#include <string>

namespace kvon {

class RollbackUpgrade {
public:
    RollbackUpgrade();
    // Rolls back (see above) unless kept.
    ~RollbackUpgrade();
    RollbackUpgrade(const RollbackUpgrade&) = delete;
    RollbackUpgrade& operator=(const RollbackUpgrade&) = delete;

    // Saves the database at `dbPath` and the content of `filesPath` without
    // `unverPath`. Call it while no connection writes to the model. False,
    // with nothing saved, when the database cannot be read or the copy
    // cannot be written; also when a backup was already taken.
    bool backup(const std::wstring& dbPath, const std::wstring& filesPath, const std::wstring& unverPath);
    bool hasBackup() const;

    // Kept: the upgrade stays and destroying the point only deletes the copy.
    void setKept(bool kept);
    bool isKept() const;

    // The private folder holding the saved copy; empty without one.
    std::wstring backupFolder() const;

private:
    bool restore();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
