/*
 * Reads and writes the analysis store's JSON files and makes and checks the ids that tie a record
 * to its object and configuration. A record's id is the hash of those two ids, so a record can be
 * checked from its own content by computing the id again. The toJson methods pass their data to
 * WriteJson, which puts a finished file in place by renaming.
 */
#include "AnalysisComponents.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Hash/SHA1Util.h>
#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>

#include <cwctype>

namespace kvon {
namespace analysis {

bool AssetInfo::toJson(const std::wstring& path) const
{
    return AnalysisStore::WriteJson(path, getObjectMetadata());
}

bool Config::toJson(const std::wstring& path) const
{
    return AnalysisStore::WriteJson(path, getConfigData());
}

void LogInvalidRecordFile(const std::wstring& path)
{
    KVON_LOG(Log::Error, "Invalid analysis record JSON file: " << path);
}

namespace AnalysisStore {

// The caller picks the log level, as it knows whether a missing file is an error or expected.
bool ReadJson(const std::wstring& path, Dom& dom, int level)
{
    const std::wstring fixed = File::FixFilename(path);
    if (!fixed.empty() && DomReaderJson::FromFilename(fixed, dom))
        return true;
    KVON_LOG(level, "Not able to read the JSON file: " << fixed);
    return false;
}

bool WriteJson(const std::wstring& path, const Dom& dom)
{
    const std::wstring fixed = File::FixFilename(path);
    if (fixed.empty())
        return false;
    const std::string text = dom.ToJson("\t", "\r\n");
    const qint64 size = static_cast<qint64>(text.size());
    // Written beside the name and renamed over it, so a reader or a crash
    // never meets half a file. Not synced to disk file by file: the store is
    // a cache, and a file a power cut damaged is found and replaced.
    const QFileInfo target(QString::fromStdWString(fixed));
    // Made in the target's own folder because a rename can't cross file systems; that folder must
    // already exist. For "a.json" the name is ".a.json." plus six characters that Qt fills in.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // A short write, as on a full disk, counts as failure, and the flush empties Qt's buffer
    // before the rename. On a failed return the temporary file removes itself.
    if (!file.open() || file.write(text.data(), size) != size || !file.flush())
        return false;
    // QTemporaryFile creates its file for the owner alone; other accounts may read the store.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // The POSIX call replaces an existing target in one step, whereas QFile::rename refuses when
    // the name is taken.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target.filePath()).constData()) != 0)
        return false;
    file.setAutoRemove(false); // renamed: nothing of it is left under its own name
    return true;
}

bool IsGuidShaped(const std::wstring& id)
{
    std::wstring text = id;
    // 36 characters plus two braces. With only one brace the length is 37 and the id is refused.
    if (text.size() == 38 && text.front() == L'{' && text.back() == L'}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The dashes of the 8-4-4-4-12 grouping; the other places must be hex digits of either
        // case.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != L'-' : !std::iswxdigit(text[i]))
            return false;
    }
    return true;
}

std::wstring RecordHashID(const std::wstring& objectHashID, const std::wstring& configHashID)
{
    // The order counts: swapping object and configuration gives another id.
    SHA1Util sha;
    sha.append(objectHashID);
    sha.append(configHashID);
    return sha.finish().toGuid();
}

bool IsSoundRecordData(const Dom& data, const std::wstring& recordID)
{
    if (!data.isObject() || !data["object_hash_id"].isString() || !data["config_hash_id"].isString()
        || !data["result"].isObject())
        return false;
    const std::wstring objectID = FromUtf8(data["object_hash_id"].asString());
    const std::wstring configID = FromUtf8(data["config_hash_id"].asString());
    // The last test is an exact string comparison, so recordID must have the braces and letter
    // case that toGuid produces. A record filed under another id, or with one of its two ids
    // altered, fails here.
    return IsGuidShaped(objectID) && IsGuidShaped(configID) && IsGuidShaped(recordID)
        && RecordHashID(objectID, configID) == recordID;
}

std::string ToUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

std::wstring FromUtf8(const std::string& text)
{
    return QString::fromStdString(text).toStdWString();
}

} // namespace AnalysisStore
} // namespace analysis
} // namespace kvon
