/*
 * Reads, writes, lists, renames and removes files below a root folder without following links
 * below that root. The path functions rest on sideFileWalk, which opens one folder after the other
 * and hands back a descriptor of the folder that holds the last name. Reads then check and open
 * that name through sideFileOpenRead, and writes fill a temporary file in sideFileWriteWith and
 * rename it into place. What cannot be used is renamed by SetAside, which notes it in a list
 * shared by all threads under a mutex until TakeSetAside empties it. The value functions at the
 * end take typed members out of parsed JSON and fall back to a default.
 */
#include "SideFile.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvon {
namespace SideFile {

namespace {

std::string sideFileUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// A descriptor closed with its owner.
class SideFileFd {
public:
    explicit SideFileFd(int fd = -1) : m_fd(fd) {}
    SideFileFd(const SideFileFd&) = delete;
    SideFileFd& operator=(const SideFileFd&) = delete;
    // The source is left at -1, so exactly one owner closes the descriptor.
    SideFileFd(SideFileFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    SideFileFd& operator=(SideFileFd&& other) noexcept
    {
        if (this != &other) {
            reset(other.m_fd);
            other.m_fd = -1;
        }
        return *this;
    }
    ~SideFileFd() { reset(); }
    // Closes what is held before taking the new number, so it must not be given the number it
    // already holds.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Hands the descriptor over: the caller closes it.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Where a path led: the open folder that holds its last name, or the entry
// that stopped the walk.
struct SideFileWalk {
    Status status = Status::Ok;
    std::string reason;
    SideFileFd folder;        // holds `name` when status is Ok
    std::string name;         // the last name (empty when the path is the root)
    std::string blockedName;  // the entry that stopped the walk (a link, a file in the way)
    // Stays open after the walk so that SetAside can rename the blocking entry inside it.
    SideFileFd blockedFolder; // the folder that holds it
    std::wstring blockedPath;
};

// Empty and "." parts are dropped: "/tiles//./0.bin" gives "tiles" and "0.bin". A ".." would be
// kept, so callers pass text that AbsoluteFilePath has already cleaned.
std::vector<std::string> sideFileSplit(const std::wstring& relative)
{
    std::vector<std::string> parts;
    const std::string text = sideFileUtf8(relative);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('/', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Confirms that the entry itself is what stopped an open, before it is reported as blocked and
// perhaps renamed. False when the entry has gone in the meantime.
bool sideFileIsLinkOrNotDir(int folder, const std::string& name)
{
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode);
}

// Opens the folders from the root down to the one that holds the last name
// (to the folder itself with `all`), none of them through a link. With
// `create`, missing folders are made.
SideFileWalk sideFileWalk(const std::wstring& path, const std::wstring& givenRoot, bool create, bool all = false)
{
    SideFileWalk walk;
    const std::wstring root = File::AbsoluteFilePath(givenRoot.empty() ? RootOf(path) : givenRoot);
    const std::wstring absolute = File::AbsoluteFilePath(path);
    // IsRootFolderOf does not count a folder as inside itself, so the root is compared separately;
    // whether it is acceptable as a target is decided below by `all`.
    if (root.empty() || absolute.empty() || (absolute != root && !File::IsRootFolderOf(root, absolute))) {
        walk.status = Status::Refused;
        walk.reason = "it is outside the folder " + sideFileUtf8(root);
        return walk;
    }
    // The check above guarantees that the absolute path starts with the root. With root
    // "/m/town.files" and path "/m/town.files/tiles/0.bin" the rest is "/tiles/0.bin", split into
    // "tiles" and "0.bin".
    std::vector<std::string> parts = sideFileSplit(absolute.substr(root.size()));
    if (!all) {
        if (parts.empty()) {
            walk.status = Status::Refused;
            walk.reason = "it names the folder itself";
            return walk;
        }
        // The last name is not opened here. The caller looks at it relative to the returned
        // folder, and may find it missing, a link or a file.
        walk.name = parts.back();
        parts.pop_back();
    }
    // The root is the folder the user chose: it may be reached through links.
    SideFileFd current(::open(sideFileUtf8(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Only a missing root is made, with its parents; any other failure to open it ends the walk
    // below.
    if (!current.valid() && create && errno == ENOENT && File::MakePath(root))
        current.reset(::open(sideFileUtf8(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) {
        walk.status = errno == ENOENT ? Status::Missing : Status::Refused;
        walk.reason = std::string("its folder cannot be opened: ") + std::strerror(errno);
        return walk;
    }
    // Text kept in step with the descriptors, used for messages and for `blockedPath`; the opening
    // itself goes by descriptor and single name.
    std::wstring reached = root;
    for (const std::string& part : parts) {
        reached += L'/' + QString::fromStdString(part).toStdWString();
        // Opening relative to the folder already held means that a rename higher up cannot
        // redirect the rest of the walk. O_NOFOLLOW makes a link fail here instead of leading
        // elsewhere.
        int next = ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Another writer may make the folder between the two calls (two
        // tile writers after a clear): it is then opened as it is.
        if (next < 0 && errno == ENOENT && create
            && (::mkdirat(current.get(), part.c_str(), 0777) == 0 || errno == EEXIST))
            next = ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // Saved at once, because the calls made while building the reason may change errno.
            const int code = errno;
            if (code == ENOENT) {
                walk.status = Status::Missing;
                walk.reason = "a folder on its way is missing";
                return walk;
            }
            walk.status = Status::Refused;
            // Only a link or a non-folder becomes `blockedName`. A folder that fails for another
            // reason, such as missing permission, is refused without being offered to SetAside.
            if ((code == ELOOP || code == ENOTDIR) && sideFileIsLinkOrNotDir(current.get(), part)) {
                walk.reason = "the folder " + sideFileUtf8(reached) + " is a link or no folder";
                walk.blockedName = part;
                walk.blockedPath = reached;
                walk.blockedFolder = std::move(current);
            } else {
                walk.reason = "the folder " + sideFileUtf8(reached) + " cannot be opened: " + std::strerror(code);
            }
            return walk;
        }
        // Closes the parent, which is no longer needed once its sub-folder is open.
        current.reset(next);
    }
    walk.folder = std::move(current);
    return walk;
}

std::string sideFileMessage(const std::wstring& path, const std::string& reason)
{
    return "The file " + sideFileUtf8(path) + " was not used: " + reason;
}

// FNM_PERIOD lets a leading dot match only a dot written in the pattern, so "*.json" skips
// ".a.json", and temporary files stay out of such listings. An empty pattern matches dot names
// too. Case matters here, unlike in File::ProcessEntries.
bool sideFileMatches(const std::string& name, const std::string& pattern)
{
    return pattern.empty() || ::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0;
}

// "0.bin" becomes ".0.bin.", 16 hexadecimal digits and ".tmp". The generator belongs to the
// thread, so concurrent writers need no lock for it.
std::string sideFileTempName(const std::string& name)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char token[17];
    std::snprintf(token, sizeof token, "%016llx", static_cast<unsigned long long>(random()));
    return "." + name + "." + token + ".tmp";
}

// With RENAME_NOREPLACE the kernel tests the target name and renames in one step, so an entry that
// appears at the last moment is not overwritten.
bool sideFileRenameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to)
{
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes say that the kernel or the file system does not know the call or its flag.
    // Any other code is a real failure, such as EEXIST for a taken name.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: check, then rename.
    struct stat st {};
    if (::fstatat(toFolder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0;
}

// Guards sideFileAsideList. Both are local statics, built on first use, so they do not depend on
// the initialization order of other globals.
std::mutex& sideFileAsideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::wstring>& sideFileAsideList()
{
    static std::vector<std::wstring> list;
    return list;
}

} // namespace

// Looks from the deepest folder upwards for one whose name ends in ".files" and returns it. The
// last part of the path is not tested, since it is taken as a file name. Without such a folder,
// the root is the folder that holds the file.
std::wstring RootOf(const std::wstring& path)
{
    // Judged on the path as written, before ".." is resolved: a path that
    // climbs out of a model's files folder still has that folder as root.
    std::wstring raw = path;
    for (wchar_t& c : raw)
        if (c == L'\\')
            c = L'/';
    // Joined by hand, since AbsoluteFilePath would resolve the ".." parts that the search below
    // has to see.
    if (!File::IsAbsolute(raw))
        raw = File::AbsoluteFilePath(L".") + L"/" + raw;
    const std::wstring suffix = L".files";
    size_t end = raw.rfind(L'/');
    // For "/m/town.files/../x.bin" the names tested are "..", then "town.files", which gives the
    // root "/m/town.files". The cleaned path is "/m/x.bin", so sideFileWalk refuses it as outside.
    // The loop ends at the leading "/", where `end - 1` would wrap around.
    while (end != std::wstring::npos && end > 0) {
        const size_t start = raw.rfind(L'/', end - 1);
        const std::wstring name = raw.substr(start == std::wstring::npos ? 0 : start + 1,
                                             end - (start == std::wstring::npos ? 0 : start + 1));
        // The name must be longer than the suffix, so a folder called just ".files" does not
        // count.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return File::AbsoluteFilePath(raw.substr(0, end));
        if (start == std::wstring::npos)
            break;
        end = start;
    }
    // With this root the walk has no folder left to open below it: links above the file are
    // accepted, and only the last name is checked.
    return File::AbsoluteDir(File::AbsoluteFilePath(path));
}

namespace {

// Opens the file as Read reads it; `reason` says why not, without the
// file's name. `size` is its size at the open.
Status sideFileOpenRead(const std::wstring& path, int64_t cap, const std::wstring& root, SideFileFd& fd,
                        int64_t& size, std::string& reason)
{
    reason.clear();
    // Missing is told apart by its empty reason, which is why Read and its relatives give no error
    // text for a file that is not there.
    const auto fail = [&](Status status, const std::string& why) {
        fd.reset();
        reason = status == Status::Missing ? std::string() : why;
        return status;
    };
    SideFileWalk walk = sideFileWalk(path, root, false);
    if (walk.status != Status::Ok)
        return fail(walk.status, walk.reason);
    const int folder = walk.folder.get();
    // Looked at before opening, so that links, pipes and devices are turned away without being
    // opened at all.
    struct stat before {};
    if (::fstatat(folder, walk.name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno == ENOENT ? Status::Missing : Status::Refused, std::strerror(errno));
    if (S_ISLNK(before.st_mode))
        return fail(Status::Refused, "it is a link");
    if (!S_ISREG(before.st_mode))
        return fail(Status::Refused, "it is no regular file");
    // Non-blocking and checked again on the open descriptor: whatever took
    // the name in between is not waited on.
    fd.reset(::openat(folder, walk.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return fail(Status::Refused, std::string("it cannot be opened: ") + std::strerror(errno));
    struct stat st {};
    // The same inode on the same device proves that the open descriptor is the entry examined
    // above and not one put under that name in between.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != before.st_ino || st.st_dev != before.st_dev)
        return fail(Status::Refused, "it is no regular file");
    // A file of exactly `cap` bytes is accepted. This is the size at the open; sideFileRead and
    // CopyIn count again while they read.
    if (st.st_size > cap)
        return fail(Status::Refused, "it is larger than " + std::to_string(cap) + " bytes");
    size = st.st_size;
    return Status::Ok;
}

// `reason` says why, without the file's name. At most `limit` bytes are
// read from the start (-1: the whole file, which must then stay within the cap).
Status sideFileRead(const std::wstring& path, int64_t cap, std::string& bytes, std::string& reason,
                    const std::wstring& root, int64_t limit = -1)
{
    bytes.clear();
    // A failure part of the way through drops what was already read, so callers never get half a
    // file.
    const auto fail = [&](Status status, const std::string& why) {
        bytes.clear();
        reason = status == Status::Missing ? std::string() : why;
        return status;
    };
    SideFileFd fd;
    int64_t size = 0;
    const Status opened = sideFileOpenRead(path, cap, root, fd, size, reason);
    if (opened != Status::Ok)
        return opened;
    // A limit above the cap is lowered to it. With limit 0 the loop below does not run, and only
    // the checks of the open remain, which is what Probe uses.
    const int64_t wanted = limit < 0 ? cap : std::min(limit, cap);
    bytes.reserve(size_t(std::min<int64_t>(size, wanted)));
    char buffer[65536];
    // A whole read goes on to the end of the file instead of stopping at the cap, so that growth
    // past the cap is noticed and not cut off silently.
    while (limit < 0 || int64_t(bytes.size()) < wanted) {
        const int64_t room = wanted - int64_t(bytes.size());
        // With a limit the request shrinks to what is left: for a limit of 70000, first 65536
        // bytes and then 4464.
        const size_t ask = limit < 0 ? sizeof buffer : size_t(std::min<int64_t>(int64_t(sizeof buffer), room));
        const ssize_t got = ::read(fd.get(), buffer, ask);
        // A signal interrupted the call before any byte arrived; the read is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(Status::Refused, std::string("it cannot be read: ") + std::strerror(errno));
        if (got == 0)
            break;
        // Reached when the file has grown since the open, for example from 90 to 130 bytes under a
        // cap of 100.
        if (int64_t(bytes.size()) + got > cap)
            return fail(Status::Refused, "it is larger than " + std::to_string(cap) + " bytes");
        bytes.append(buffer, size_t(got));
    }
    return Status::Ok;
}

} // namespace

Status Read(const std::wstring& path, int64_t cap, std::string& bytes, std::string* error, const std::wstring& root)
{
    std::string reason;
    const Status status = sideFileRead(path, cap, bytes, reason, root);
    // The error text is emptied on success and for a missing file, so callers tell those two apart
    // by the status.
    if (error)
        *error = reason.empty() ? std::string() : sideFileMessage(path, reason);
    return status;
}

// The whole file must still be within the cap, even though only its start is read. A file shorter
// than `count` gives all its bytes and Ok.
Status ReadHead(const std::wstring& path, int64_t cap, size_t count, std::string& bytes, std::string* error,
                const std::wstring& root)
{
    std::string reason;
    const Status status = sideFileRead(path, cap, bytes, reason, root, int64_t(std::min<size_t>(count, size_t(cap))));
    if (error)
        *error = reason.empty() ? std::string() : sideFileMessage(path, reason);
    return status;
}

// Tells whether Read would accept the file as it stands, without reading content. A refused file
// is moved aside unless `keepRefused` is set; a missing one has no side effect.
Status Probe(const std::wstring& path, int64_t cap, const std::wstring& root, bool keepRefused)
{
    std::string bytes;
    std::string reason;
    const Status status = sideFileRead(path, cap, bytes, reason, root, 0);
    if (status == Status::Refused && !keepRefused)
        SetAside(path, reason, root);
    return status;
}

// Anything but Ok leaves `value` as a default Dom, whatever it held before. A missing file is
// neither moved aside nor given an error text.
Status ReadJson(const std::wstring& path, int64_t cap, Dom& value, std::string* error, const std::wstring& root,
                bool keepDamaged)
{
    value = Dom();
    std::string bytes;
    std::string reason;
    Status status = sideFileRead(path, cap, bytes, reason, root);
    if (status == Status::Ok) {
        bool ok = false;
        std::string parseError;
        value = Dom::FromJson(bytes, &ok, &parseError);
        if (!ok) {
            // Drops whatever the parser returned along with its failure.
            value = Dom();
            status = Status::Damaged;
            reason = "it is not valid JSON (" + parseError + ")";
        }
    }
    // Refused and damaged files get out of the way, so that a later write finds the name free and
    // the old content is kept under another name.
    if ((status == Status::Refused || status == Status::Damaged) && !keepDamaged)
        SetAside(path, reason, root);
    if (error)
        *error = reason.empty() ? std::string() : sideFileMessage(path, reason);
    return status;
}

namespace {

// Fills a temporary file beside `path` (in the real folder below the root)
// by `fill`, which gives a reason when it fails, then renames it over the
// name; with `noReplace` only onto a name that is free.
bool sideFileWriteWith(const std::wstring& path, const std::wstring& root, bool synced, bool noReplace,
                       const std::function<std::string(int)>& fill, std::string* error)
{
    const auto fail = [&](const std::string& reason) {
        const std::string text = "The file " + sideFileUtf8(path) + " was not written: " + reason;
        KVON_LOG(Log::Warning, text);
        if (error)
            *error = text;
        return false;
    };
    // Missing folders are made on the way, so a write that fails later may leave new empty folders
    // behind.
    SideFileWalk walk = sideFileWalk(path, root, true);
    if (walk.status != Status::Ok)
        return fail(walk.reason);
    const int folder = walk.folder.get();
    mode_t mode = 0666;
    struct stat st {};
    if (::fstatat(folder, walk.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode))
            return fail(S_ISLNK(st.st_mode) ? "it is a link" : "it is no regular file");
        // An early answer that saves the copying. The rename at the end tests again, since the
        // name may be taken while the temporary file is filled.
        if (noReplace)
            return fail("a file of that name is there already");
        // The new file takes over the permission bits of the one it replaces: a file of mode 0640
        // stays 0640.
        mode = st.st_mode & 07777;
    }
    // Written beside it in the same real folder and renamed over the name:
    // the rename replaces the entry itself, never what a link points at.
    std::string temp;
    SideFileFd fd;
    // A new token is tried only when the name was taken. Other errors, such as a read-only folder,
    // would come back each time and end the loop.
    for (int attempt = 0; attempt < 16 && !fd.valid(); ++attempt) {
        temp = sideFileTempName(walk.name);
        // O_EXCL makes the open fail on an existing entry, so the file filled below was created
        // here.
        fd.reset(::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            break;
    }
    if (!fd.valid())
        return fail(std::string("no temporary file: ") + std::strerror(errno));
    // The mode given to openat is reduced by the umask, while fchmod sets the bits exactly.
    if (mode != 0666)
        ::fchmod(fd.get(), mode);
    const std::string filled = fill(fd.get());
    if (!filled.empty()) {
        ::unlinkat(folder, temp.c_str(), 0);
        return fail(filled);
    }
    // Closed here, exactly once: a second close could hit a descriptor that
    // another thread has opened meanwhile under the same number.
    const int written = fd.release();
    // Synced before the rename, so that after a crash the name does not stand for content that
    // never reached the disk.
    int code = !synced || ::fdatasync(written) == 0 ? 0 : errno;
    // Some file systems report a failed write only at close. An earlier sync error is kept, being
    // the first cause.
    if (::close(written) != 0 && code == 0)
        code = errno;
    // Until the rename, a failure costs only the temporary file; what stood under the name is
    // unchanged.
    if (code != 0) {
        ::unlinkat(folder, temp.c_str(), 0);
        return fail(std::strerror(code));
    }
    const bool renamed = noReplace ? sideFileRenameNoReplace(folder, temp, folder, walk.name)
                                   : ::renameat(folder, temp.c_str(), folder, walk.name.c_str()) == 0;
    if (!renamed) {
        // Taken before unlinkat, which may set errno itself.
        const int code = errno;
        ::unlinkat(folder, temp.c_str(), 0);
        return fail(std::strerror(code));
    }
    if (error)
        error->clear();
    return true;
}

// Writes all of `size` bytes; empty, or the reason.
std::string sideFilePut(int fd, const char* data, size_t size)
{
    // One write may take fewer bytes than asked, so the rest is offered again from `done`. A size
    // of 0 writes nothing and succeeds, giving an empty file.
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return std::strerror(errno);
        done += size_t(put);
    }
    return std::string();
}

bool sideFileWrite(const std::wstring& path, const std::string& bytes, std::string* error, const std::wstring& root,
                   bool synced)
{
    return sideFileWriteWith(
        path, root, synced, false, [&bytes](int fd) { return sideFilePut(fd, bytes.data(), bytes.size()); }, error);
}

} // namespace

bool Write(const std::wstring& path, const std::string& bytes, std::string* error, const std::wstring& root)
{
    return sideFileWrite(path, bytes, error, root, true);
}

// Still replaced by a rename, so other readers see the old or the new content. Only the wait for
// the disk is left out, so a power failure may lose the new content.
bool WriteUnsynced(const std::wstring& path, const std::string& bytes, std::string* error, const std::wstring& root)
{
    return sideFileWrite(path, bytes, error, root, false);
}

bool WriteJson(const std::wstring& path, const Dom& value, const std::string& indent, const std::string& lineEnd,
               std::string* error, const std::wstring& root)
{
    return Write(path, value.ToJson(indent, lineEnd), error, root);
}

// Unlike File::IsFile this does not follow links: a link to a file gives false, as does a path
// outside the root.
bool IsFile(const std::wstring& path, const std::wstring& root)
{
    SideFileWalk walk = sideFileWalk(path, root, false);
    struct stat st {};
    return walk.status == Status::Ok && ::fstatat(walk.folder.get(), walk.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(st.st_mode);
}

namespace {

// The entries of the folder that are folders (`folders`) or anything else,
// reached without links; see ListFiles.
std::vector<std::wstring> sideFileList(const std::wstring& folder, const std::wstring& pattern,
                                       const std::wstring& root, bool keepLinked, bool folders)
{
    std::vector<std::wstring> names;
    // RootOf expects the path of a file, so a made-up name is added. "/m/town.files" then has
    // itself as root; without the "x" it would be "/m".
    const std::wstring base = root.empty() ? RootOf(File::ConcatPaths(folder, L"x")) : root;
    SideFileWalk walk = sideFileWalk(folder, base, false, true);
    if (!walk.blockedName.empty()) {
        walk = SideFileWalk(); // closes the folders before the rename
        // The link is only reported when the caller wants it kept; otherwise it is renamed, so the
        // next listing finds the folder missing. Both ways this listing is empty.
        if (keepLinked)
            KVON_LOG(Log::Warning, sideFileMessage(folder, "the folder is reached through a link"));
        else
            SetAside(folder, "the folder is reached through a link", base);
        return names;
    }
    if (walk.status != Status::Ok)
        return names;
    // closedir closes the descriptor it was built on. The copy leaves `walk.folder` open for the
    // fstatat calls in the loop.
    const int listed = ::dup(walk.folder.get());
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    const std::string wildcard = sideFileUtf8(pattern);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !sideFileMatches(name, wildcard))
            continue;
        struct stat st {};
        // A link to a folder is not a folder here, so it appears among the files, where Read
        // refuses it later. Entries that vanish during the listing are skipped.
        if (::fstatat(walk.folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) == folders)
            names.push_back(QString::fromStdString(name).toStdWString());
    }
    ::closedir(dir);
    // readdir gives no particular order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::wstring> ListFiles(const std::wstring& folder, const std::wstring& pattern, const std::wstring& root,
                                    bool keepLinked)
{
    return sideFileList(folder, pattern, root, keepLinked, false);
}

// The empty pattern also lets through folders whose names start with a dot.
std::vector<std::wstring> ListFolders(const std::wstring& folder, const std::wstring& root, bool keepLinked)
{
    return sideFileList(folder, std::wstring(), root, keepLinked, true);
}

// True as well when the folder was there already. False when a link or a file stands on the way;
// it is left in place.
bool MakeFolder(const std::wstring& folder, const std::wstring& root)
{
    return sideFileWalk(folder, root.empty() ? RootOf(File::ConcatPaths(folder, L"x")) : root, true, true).status
           == Status::Ok;
}

// An existing target counts as success without overwrite. The source is read whole into memory
// first, so a source that cannot be read leaves the target untouched. Each path gets its own root
// from RootOf.
bool Copy(const std::wstring& source, const std::wstring& target, bool overwrite)
{
    if (!overwrite && IsFile(target))
        return true;
    std::string bytes;
    return Read(source, AssetCap, bytes) == Status::Ok && Write(target, bytes);
}

// Copies in pieces instead of loading the file, and refuses a target name that is taken. The
// source is opened first, so when that fails no target folder is made.
bool CopyIn(const std::wstring& source, const std::wstring& sourceRoot, const std::wstring& target,
            const std::wstring& targetRoot, int64_t cap, std::string* error)
{
    SideFileFd in;
    int64_t size = 0;
    std::string reason;
    const Status opened = sideFileOpenRead(source, cap, sourceRoot, in, size, reason);
    if (opened != Status::Ok) {
        // A missing file comes back without a reason, so the wording is supplied here.
        const std::string text =
            sideFileMessage(source, opened == Status::Missing ? std::string("it is missing") : reason);
        KVON_LOG(Log::Warning, text);
        if (error)
            *error = text;
        return false;
    }
    // Runs inside sideFileWriteWith. A text returned from here makes that function delete the
    // temporary file and report the text.
    const auto fill = [&](int out) {
        std::vector<char> buffer(size_t(1) << 20);
        int64_t copied = 0;
        for (;;) {
            const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return "the file " + sideFileUtf8(source) + " cannot be read: " + std::strerror(errno);
            if (got == 0)
                return std::string();
            // It may grow while it is copied.
            copied += got;
            // Counted by bytes really read, since the size check at the open says nothing about
            // later growth.
            if (copied > cap)
                return "the file " + sideFileUtf8(source) + " is larger than " + std::to_string(cap) + " bytes";
            const std::string put = sideFilePut(out, buffer.data(), size_t(got));
            if (!put.empty())
                return put;
        }
    };
    return sideFileWriteWith(target, targetRoot, true, true, fill, error);
}

bool CopyFolder(const std::wstring& source, const std::wstring& target, bool overwrite, const std::wstring& root)
{
    // Fixed once and handed down the recursion, so a sub-folder that itself ends in ".files" does
    // not become a new root halfway.
    const std::wstring base = root.empty() ? RootOf(File::ConcatPaths(target, L"x")) : root;
    if (!MakeFolder(target, base))
        return false;
    bool ok = true;
    // With these options the entries come as bare names, joined to both folders below. The
    // callback returns true in every branch, so one failed file does not stop the rest.
    File::ProcessEntries(
        [&](const std::wstring& name) {
            const std::wstring from = File::ConcatPaths(source, name);
            const std::wstring to = File::ConcatPaths(target, name);
            struct stat st {};
            // Links are left out of the copy without making it fail.
            if (::lstat(sideFileUtf8(from).c_str(), &st) != 0 || S_ISLNK(st.st_mode))
                return true;
            if (S_ISDIR(st.st_mode)) {
                // The call stands before `&& ok`; the other way round, an earlier failure would
                // skip the remaining sub-folders.
                ok = CopyFolder(from, to, overwrite, base) && ok;
                return true;
            }
            // Pipes, devices and the like are passed over, and without overwrite existing target
            // files are kept; neither counts as a failure.
            if (!S_ISREG(st.st_mode) || (!overwrite && IsFile(to, base)))
                return true;
            std::string bytes;
            ok = Read(from, AssetCap, bytes) == Status::Ok && Write(to, bytes, nullptr, base) && ok;
            return true;
        },
        source, std::wstring(), File::Files | File::Folders);
    return ok;
}

// A folder that is not there counts as removed. One reached through a link below the root gives
// false and is left alone.
bool RemoveFolder(const std::wstring& folder, const std::wstring& root)
{
    const SideFileWalk walk =
        sideFileWalk(folder, root.empty() ? RootOf(File::ConcatPaths(folder, L"x")) : root, false, true);
    if (walk.status == Status::Missing)
        return true;
    // QDir removes links inside as entries and does not descend into them.
    return walk.status == Status::Ok && QDir(QString::fromStdWString(folder)).removeRecursively();
}

// Removes a link itself, not what it points at. True when nothing was there; false for a folder,
// even an empty one.
bool Remove(const std::wstring& path, const std::wstring& root)
{
    SideFileWalk walk = sideFileWalk(path, root, false);
    if (walk.status == Status::Missing)
        return true;
    if (walk.status != Status::Ok)
        return false;
    struct stat st {};
    if (::fstatat(walk.folder.get(), walk.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return false;
    return ::unlinkat(walk.folder.get(), walk.name.c_str(), 0) == 0;
}

// Both paths must lie below one root, taken from `from` when none is given, so a move from one
// ".files" folder into another needs a common root. Missing target folders are not made, and an
// existing target is not replaced.
bool Rename(const std::wstring& from, const std::wstring& to, const std::wstring& root)
{
    const std::wstring base = root.empty() ? RootOf(from) : root;
    const SideFileWalk source = sideFileWalk(from, base, false);
    const SideFileWalk target = sideFileWalk(to, base, false);
    return source.status == Status::Ok && target.status == Status::Ok
           && sideFileRenameNoReplace(source.folder.get(), source.name, target.folder.get(), target.name);
}

// Renames the entry within its own folder and returns the new path, or an empty one when nothing
// was moved. If the walk fails without a blocking entry, as for a path outside the root, there is
// nothing to rename and only a log line is written.
std::wstring SetAside(const std::wstring& path, const std::string& reason, const std::wstring& root, Report report)
{
    SideFileWalk walk = sideFileWalk(path, root, false);
    int folder = -1;
    std::string name;
    std::wstring entry;
    if (!walk.blockedName.empty()) {
        // The link (or file) in place of a folder is what is set aside.
        folder = walk.blockedFolder.get();
        name = walk.blockedName;
        entry = walk.blockedPath;
    } else if (walk.status == Status::Ok) {
        folder = walk.folder.get();
        name = walk.name;
        entry = File::AbsoluteFilePath(path);
    }
    std::wstring aside;
    if (folder >= 0) {
        // As the stack configuration does: never over an earlier copy.
        for (int i = 0; i < 1000 && aside.empty(); ++i) {
            // The names run "a.json.unreadable", "a.json.unreadable-1" and so on up to "-999".
            const std::string candidate = name + ".unreadable" + (i ? "-" + std::to_string(i) : std::string());
            // Only the added ending is appended to the full path: for "/m/a.json" and the second
            // candidate the result is "/m/a.json.unreadable-1".
            if (sideFileRenameNoReplace(folder, name, folder, candidate))
                aside = entry + QString::fromStdString(candidate.substr(name.size())).toStdWString();
            else if (errno != EEXIST && errno != ENOTEMPTY)
                break;
        }
    }
    const std::string because = reason.empty() ? std::string() : " (" + reason + ")";
    if (aside.empty()) {
        KVON_LOG(Log::Warning, "The file " << sideFileUtf8(path) << " could not be read" << because
                                           << " nor moved aside; it is left as it is");
        return aside;
    }
    KVON_LOG(Log::Warning, "The file " << sideFileUtf8(path) << " could not be read" << because << "; it was kept as "
                                       << sideFileUtf8(aside));
    if (report == Report::LogOnly)
        return aside;
    const std::lock_guard<std::mutex> lock(sideFileAsideMutex());
    // The list takes the path before the rename, which callers know. For a blocked walk that is
    // the link or file in place of the folder, not the path asked for.
    sideFileAsideList().push_back(entry);
    return aside;
}

// Swapping under the lock hands each noted path out once; entries added afterwards wait for the
// next call.
std::vector<std::wstring> TakeSetAside()
{
    const std::lock_guard<std::mutex> lock(sideFileAsideMutex());
    std::vector<std::wstring> list;
    list.swap(sideFileAsideList());
    return list;
}

// Only logs. Using the default is up to the caller, as NumberValue does by returning its fallback.
void RefuseValue(const std::wstring& file, const std::string& key, const std::string& why)
{
    KVON_LOG(Log::Warning, "The value of \"" << key << "\" in " << sideFileUtf8(file) << " was refused (" << why
                                              << "); the default is used");
}

namespace {

// The member when it is there and of the kind `fits` asks for; null when it
// is missing or null, and null with a log line when it is of another kind.
const Dom* sideFileMember(const Dom& object, const std::string& key, const std::wstring& file,
                          bool (Dom::*fits)() const, const char* kind)
{
    // A missing or null member is normal and stays silent. The object test comes first, so the key
    // is looked up only where members can exist.
    if (!object.isObject() || !object.has(key) || object[key].isNull())
        return nullptr;
    const Dom& value = object[key];
    if ((value.*fits)())
        return &value;
    RefuseValue(file, key, kind);
    return nullptr;
}

} // namespace

// Both limits are allowed values: between 0 and 1, a 1 is kept, while 1.5 is logged and gives the
// fallback. The fallback itself is not checked against the limits.
double NumberValue(const Dom& object, const std::string& key, double fallback, const std::wstring& file, double min,
                   double max)
{
    const Dom* value = sideFileMember(object, key, file, &Dom::isNumber, "not a number");
    if (!value)
        return fallback;
    const double number = value->asDouble(fallback);
    // NaN compares false with both limits, so it needs the separate isfinite test.
    if (!std::isfinite(number) || number < min || number > max) {
        RefuseValue(file, key, "out of range");
        return fallback;
    }
    return number;
}

std::string TextValue(const Dom& object, const std::string& key, const std::string& fallback,
                      const std::wstring& file)
{
    const Dom* value = sideFileMember(object, key, file, &Dom::isString, "not a text");
    // An empty text is still a text and is returned as it is, not replaced by the fallback.
    return value ? value->asString(fallback) : fallback;
}

bool BoolValue(const Dom& object, const std::string& key, bool fallback, const std::wstring& file)
{
    const Dom* value = sideFileMember(object, key, file, &Dom::isBool, "not true or false");
    return value ? value->asBool(fallback) : fallback;
}

// For names from data that become one path part. "." and ".." hold no forbidden character, so they
// are excluded by hand; passing true also refuses "/", "\" and ":", so "a/b" fails.
bool IsSafeName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && !File::HasInvalidPathChars(name, true);
}

} // namespace SideFile
} // namespace kvon
