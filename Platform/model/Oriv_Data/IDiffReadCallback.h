#pragma once

// Readers of what the version store reports: the differences between two
// revisions (files, then the rows class by class) and the conflicts of a
// merge. The proposals of the model database and the version store
// (Oriv_Git) report through it. Every slot returns true to go on.

#include <Oriv_FeatureStore/Row.h>

#include <string>

namespace kvon {

// How a row reported by Feature changed. A modified row comes as a pair:
// ModifiedBefore (the row at the older revision), then ModifiedAfter.
enum class DiffMode { Added = 0, Removed = 1, ModifiedBefore = 2, ModifiedAfter = 3 };

class IJsonFeatureCallback {
public:
    virtual ~IJsonFeatureCallback() = default;
    virtual bool Feature(const fdo::Row&) { return true; }
};

class IDiffReadCallback : public IJsonFeatureCallback {
public:
    ~IDiffReadCallback() override = default;
    virtual bool StartDiff() { return true; }
    // A changed file of the files folder ('/'-separated, relative to it):
    // FileFrom with its path at the older revision (empty: it was added),
    // then FileTo with its path at the newer one (empty: it was removed).
    virtual bool FileFrom(const std::wstring&) { return true; }
    virtual bool FileTo(const std::wstring&) { return true; }
    virtual bool ContentRow(const std::string&) { return true; }
    virtual bool EndDiff() { return true; }
    // A conflict of a merge: the same row changed on both sides. Each side
    // is followed by a Feature call with its row, or none when that side
    // has no row (removed or never added).
    virtual bool BeginConflictMine(const std::wstring& /*className*/) { return true; }
    virtual bool BeginConflictBase() { return true; }
    virtual bool BeginConflictTheir() { return true; }
    virtual bool EndConflict() { return true; }
    virtual bool BeginClass(const std::wstring& /*className*/) { return true; }
    virtual bool Feature(DiffMode, const fdo::Row&) { return true; }
    virtual bool EndClass() { return true; }
    using IJsonFeatureCallback::Feature;
};

} // namespace kvon
