#pragma once

// What an edit of a road did to its RPS pieces, as the feature-update
// records carry it under "RPSChangeSet": the fingerprints before and after,
// and the references added, updated (same reference, other hashes),
// deleted and left unchanged.
//
// JSON form, every key optional on reading:
//   "ParentGuid"    text
//   "RPSBeforeVec"  array of fingerprints (RPSFingerprint.h)
//   "RPSAfterVec"   array of fingerprints
//   "AddSet", "UpdateSet", "DeleteSet", "UnchangedSet"  arrays of texts

#include <Oriv_ModelCore/RPS/RPSFingerprint.h>

#include <set>
#include <string>
#include <vector>

namespace kvon {
class Dom;
}

namespace kvon::ModelCore::RPS {

class RPSIndex;

// The members' names, one definition each.
namespace Keys {
extern const char* const RPSChangeSet;
extern const char* const ParentGuid;
extern const char* const RPSBeforeVec;
extern const char* const RPSAfterVec;
extern const char* const AddSet;
extern const char* const UpdateSet;
extern const char* const DeleteSet;
extern const char* const UnchangedSet;
extern const char* const RefGuid;
extern const char* const IsDefaultRPS;
extern const char* const Hashes;
extern const char* const Key;
extern const char* const Value;
extern const char* const Length2D;
extern const char* const BBox2d;
extern const char* const ClPathInDbCS;
} // namespace Keys

struct RPSChangeSet {
    std::wstring parentGuid;
    std::vector<RPSFingerprint> before;
    std::vector<RPSFingerprint> after;
    std::set<std::wstring> added, updated, deleted, unchanged;

    // From the pieces before an edit to those after (either may be null:
    // a road made or gone).
    static RPSChangeSet Between(const RPSIndex* before, const RPSIndex* after, const std::wstring& parentGuid);

    // The references whose pieces an edit made or changed.
    std::set<std::wstring> changedReferences() const;

    Dom toDom() const;
    // A value that is not an object gives an empty change set; a set whose
    // value is not an array is empty.
    static RPSChangeSet fromDom(const Dom& value);
};

} // namespace kvon::ModelCore::RPS
