#include "RPSChangeSet.h"

#include "RPSIndex.h"

#include <Oriv_Json/Dom.h>

#include <QString>

#include <map>

namespace kvon::ModelCore::RPS {

namespace Keys {
const char* const RPSChangeSet = "RPSChangeSet";
const char* const ParentGuid = "ParentGuid";
const char* const RPSBeforeVec = "RPSBeforeVec";
const char* const RPSAfterVec = "RPSAfterVec";
const char* const AddSet = "AddSet";
const char* const UpdateSet = "UpdateSet";
const char* const DeleteSet = "DeleteSet";
const char* const UnchangedSet = "UnchangedSet";
const char* const RefGuid = "RefGuid";
const char* const IsDefaultRPS = "IsDefaultRPS";
const char* const Hashes = "Hashes";
const char* const Key = "Key";
const char* const Value = "Value";
const char* const Length2D = "Length2D";
const char* const BBox2d = "BBox2d";
const char* const ClPathInDbCS = "ClPathInDbCS";
} // namespace Keys

namespace {

Dom changeSetTexts(const std::set<std::wstring>& texts)
{
    Dom list = Dom::Array();
    for (const std::wstring& text : texts)
        list.append(Dom(QString::fromStdWString(text).toStdString()));
    return list;
}

std::set<std::wstring> changeSetReadTexts(const Dom& value)
{
    std::set<std::wstring> out;
    if (!value.isArray())
        return out;
    for (const Dom& element : value.array())
        out.insert(QString::fromStdString(element.asString(std::string())).toStdWString());
    return out;
}

Dom changeSetFingerprints(const std::vector<RPSFingerprint>& list)
{
    Dom out = Dom::Array();
    for (const RPSFingerprint& f : list)
        out.append(f.toDom());
    return out;
}

std::vector<RPSFingerprint> changeSetReadFingerprints(const Dom& value)
{
    std::vector<RPSFingerprint> out;
    if (!value.isArray())
        return out;
    for (const Dom& element : value.array())
        out.push_back(RPSFingerprint::fromDom(element));
    return out;
}

} // namespace

RPSChangeSet RPSChangeSet::Between(const RPSIndex* before, const RPSIndex* after, const std::wstring& parentGuid)
{
    RPSChangeSet set;
    set.parentGuid = parentGuid;
    std::map<std::wstring, const RPSFingerprint*> was;
    if (before)
        for (const RPSPiece& piece : before->pieces()) {
            set.before.push_back(piece.fingerprint);
            was[piece.fingerprint.refGuid] = &piece.fingerprint;
        }
    std::set<std::wstring> still;
    if (after)
        for (const RPSPiece& piece : after->pieces()) {
            const RPSFingerprint& now = piece.fingerprint;
            set.after.push_back(now);
            still.insert(now.refGuid);
            const auto found = was.find(now.refGuid);
            // The hashes say whether what defines the piece changed.
            if (found == was.end())
                set.added.insert(now.refGuid);
            else if (found->second->hashes != now.hashes)
                set.updated.insert(now.refGuid);
            else
                set.unchanged.insert(now.refGuid);
        }
    for (const auto& [reference, fingerprint] : was)
        if (!still.count(reference))
            set.deleted.insert(reference);
    return set;
}

std::set<std::wstring> RPSChangeSet::changedReferences() const
{
    std::set<std::wstring> out = added;
    out.insert(updated.begin(), updated.end());
    return out;
}

Dom RPSChangeSet::toDom() const
{
    Dom out = Dom::Object();
    out[Keys::ParentGuid] = QString::fromStdWString(parentGuid).toStdString();
    out[Keys::RPSBeforeVec] = changeSetFingerprints(before);
    out[Keys::RPSAfterVec] = changeSetFingerprints(after);
    out[Keys::AddSet] = changeSetTexts(added);
    out[Keys::UpdateSet] = changeSetTexts(updated);
    out[Keys::DeleteSet] = changeSetTexts(deleted);
    out[Keys::UnchangedSet] = changeSetTexts(unchanged);
    return out;
}

RPSChangeSet RPSChangeSet::fromDom(const Dom& value)
{
    RPSChangeSet set;
    if (!value.isObject())
        return set;
    set.parentGuid = QString::fromStdString(value[Keys::ParentGuid].asString(std::string())).toStdWString();
    set.before = changeSetReadFingerprints(value[Keys::RPSBeforeVec]);
    set.after = changeSetReadFingerprints(value[Keys::RPSAfterVec]);
    set.added = changeSetReadTexts(value[Keys::AddSet]);
    set.updated = changeSetReadTexts(value[Keys::UpdateSet]);
    set.deleted = changeSetReadTexts(value[Keys::DeleteSet]);
    set.unchanged = changeSetReadTexts(value[Keys::UnchangedSet]);
    return set;
}

} // namespace kvon::ModelCore::RPS
