/*
 * Path text functions and file-system operations for wide-character paths, done through Qt and
 * direct POSIX calls. Most text functions only rearrange the string, while the absolute and
 * normalized forms also depend on the current folder. The tree walks written here examine entries
 * with lstat, so a link is handled as a link and not followed. File content is replaced through a
 * save file that takes the target's name only once it is complete. Copy and move pass the cleaned
 * final target down their recursion, which lets a tree go below itself without processing its own
 * result. Failures are reported through return values.
 */
#include "File.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>

namespace kvon {
namespace {

QString fileQ(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring fileW(const QString& text)
{
    return text.toStdWString();
}

// Direct system calls need the path in the file system's own byte encoding, so each of them gets
// its path through here.
QByteArray fileNative(const QString& path)
{
    return QFile::encodeName(path);
}

bool fileIsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

size_t fileLastSeparator(const std::wstring& path)
{
    // Both separators count, so for "a\b/c" this gives 3, the position of the "/".
    return path.find_last_of(L"/\\");
}

// Paths written on Windows use "\"; everything built here uses "/".
QString fileSlashes(const std::wstring& path)
{
    QString text = fileQ(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

QString fileAbsoluteClean(const QString& path)
{
    // Cleaning removes "." and "..", doubled separators and a trailing "/", which the prefix
    // comparisons in fileIsSameOrInside rely on. It works on the text alone: links are not
    // resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool fileLstat(const QString& path, struct stat& st)
{
    // lstat describes a link itself and not what it points to. An empty path counts as missing.
    return !path.isEmpty() && ::lstat(fileNative(path).constData(), &st) == 0;
}

// True also for a dangling link, which QFileInfo::exists reports as missing. Callers that look for
// a free name need this stricter test.
bool fileLexists(const QString& path)
{
    struct stat st;
    return fileLstat(path, st);
}

// Twelve random hex digits: enough that a collision with an existing name
// is rare, and every candidate is checked anyway.
QString fileRandomToken()
{
    // The mask keeps 48 bits, which is twelve hex digits. Small values are padded, so 0xff becomes
    // "0000000000ff" and the token's length is constant.
    return QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 16)
        .rightJustified(12, QLatin1Char('0'));
}

// Position of the dot that starts the file name's extension, or npos.
size_t fileExtensionDot(const std::wstring& path)
{
    const size_t sep = fileLastSeparator(path);
    const size_t nameStart = sep == std::wstring::npos ? 0 : sep + 1;
    const size_t dot = path.find_last_of(L'.');
    // A dot at the start of the name marks a hidden file, so ".profile" has no extension. The same
    // comparison drops dots in folder names: in "dir.d/file" the dot is at 3 and the name starts
    // at 6.
    if (dot == std::wstring::npos || dot <= nameStart)
        return std::wstring::npos;
    const std::wstring name = path.substr(nameStart);
    if (name == L"..")
        return std::wstring::npos;
    return dot;
}

std::wstring fileStripDot(const std::wstring& extension)
{
    // One leading dot is removed at most, so callers may pass "txt" or ".txt" alike.
    return !extension.empty() && extension[0] == L'.' ? extension.substr(1) : extension;
}

// Whether `path` is `branch` or lies below it (both cleaned absolute).
bool fileIsSameOrInside(const QString& path, const QString& branch)
{
    if (path == branch)
        return true;
    // The added "/" makes the match end at a component: "/a/bc" is not inside "/a/b". The root
    // already ends in one, and "//" would match nothing.
    const QString prefix = branch.endsWith(QLatin1Char('/')) ? branch : branch + QLatin1Char('/');
    return path.startsWith(prefix);
}

// ---------------------------------------------------------------------------
// Network file systems

// UNC form: two separators, a host name, a separator and a share. A path
// "//name/..." is also an ordinary local path on Linux when "/name" exists.
bool fileIsUncPath(const std::wstring& path)
{
    // Five characters are the shortest possible form, as in "//h/s".
    if (path.size() < 5 || !fileIsSeparator(path[0]) || !fileIsSeparator(path[1]))
        return false;
    // The search starts behind the two separators. A result of 2 means an empty host name, as in
    // "///share", and the remaining tests demand at least one character of a share name.
    const size_t hostEnd = path.find_first_of(L"/\\", 2);
    if (hostEnd == 2 || hostEnd == std::wstring::npos || hostEnd + 1 >= path.size()
        || fileIsSeparator(path[hostEnd + 1]))
        return false;
    // A backslash among the first two characters settles the matter, since only the form with two
    // slashes can also be a local path.
    if (path[0] == L'\\' || path[1] == L'\\')
        return true;
    return !QFileInfo(QLatin1Char('/') + fileQ(path.substr(2, hostEnd - 2))).exists();
}

QString fileNearestExisting(const QString& path)
{
    // Walks up until something exists: for "/data/new/x" with only "/data" present, the result is
    // "/data". The root is its own parent, which ends the loop.
    QString current = fileAbsoluteClean(path);
    while (!QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            return QString();
        current = parent;
    }
    return current;
}

QString fileUnescapeMountField(const QByteArray& field)
{
    // mountinfo writes blanks, tabs, newlines and backslashes as \ooo.
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash, so a shorter rest is copied as it
        // stands. For "a\040b" the octal 040 is 32, a blank, and the result is "a b".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                // Skips the three digits; the loop's own increment passes the backslash.
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

// The file-system type of the mount that holds `path` (a canonical path),
// as /proc/self/mountinfo names it: "fuse.sshfs" and the like.
QByteArray fileMountType(const QString& path)
{
    // Mount points are listed with links resolved, which is why the caller has to pass a canonical
    // path. If the list cannot be read, the type comes back empty.
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bestType;
    int bestLength = -1;
    const QList<QByteArray> lines = mountInfo.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // The number of optional fields before this separator varies from line to line, so the
        // type is found from the separator and not by a fixed index. Blanks inside mount points
        // are escaped and cannot imitate it.
        const int dash = line.indexOf(" - ");
        if (dash < 0)
            continue;
        const QList<QByteArray> fields = line.left(dash).split(' ');
        const QList<QByteArray> tail = line.mid(dash + 3).split(' ');
        if (fields.size() < 5 || tail.isEmpty())
            continue;
        const QString mountPoint = fileUnescapeMountField(fields[4]);
        if (!fileIsSameOrInside(path, mountPoint))
            continue;
        // Later lines stack on earlier ones at the same mount point.
        if (mountPoint.size() >= bestLength) {
            bestLength = mountPoint.size();
            bestType = tail[0];
        }
    }
    return bestType;
}

bool fileIsNetworkFileSystem(const QString& existingPath)
{
    struct statfs fs;
    if (::statfs(fileNative(existingPath).constData(), &fs) != 0)
        return false;
    // Kernel file systems that are network shares, by their magic numbers.
    static const std::array<unsigned long, 11> networkMagics = {
        0x6969ul,     // NFS
        0x517Bul,     // SMB
        0xFF534D42ul, // CIFS
        0xFE534D42ul, // SMB2/3
        0x73757245ul, // Coda
        0x5346414Ful, // AFS
        0x6B414653ul, // kAFS
        0x564Cul,     // NCP
        0x00C36400ul, // Ceph
        0x0BD00BD0ul, // Lustre
        0x47504653ul, // GPFS
    };
    // The field's signedness and width differ between platforms. Masking to 32 bits removes a
    // possible sign extension, so that a value such as 0xFF534D42 still compares equal.
    const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    for (unsigned long magic : networkMagics)
        if (type == magic)
            return true;
    static const unsigned long fuseMagic = 0x65735546ul;
    if (type != fuseMagic)
        return false;
    // FUSE carries both local and network file systems; its mount type tells.
    const QByteArray mountType = fileMountType(QFileInfo(existingPath).canonicalFilePath());
    // Compared as whole names, so an unlisted FUSE type, or an empty one after a failed lookup,
    // counts as local.
    static const char* const networkFuse[] = {"fuse.sshfs",     "fuse.rclone",    "fuse.s3fs",
                                              "fuse.curlftpfs", "fuse.glusterfs", "fuse.davfs2",
                                              "fuse.gvfsd-fuse", "davfs"};
    for (const char* name : networkFuse)
        if (mountType == name)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Copying and moving

// Copies a regular file's content into place through a file beside the
// target, so the target is either the old file or the complete new one.
// Permissions and modification time of the source are kept.
bool fileCopyRegular(const QString& source, const QString& target)
{
    struct stat st;
    // stat follows links, so a link to a regular file is copied as that file's content. Folders,
    // pipes and devices are refused before anything is opened.
    if (::stat(fileNative(source).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer;
    while (!in.atEnd()) {
        // Reading in pieces of 1 MiB keeps memory use independent of the file's size.
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(buffer) != buffer.size())
            break;
    }
    // Without a commit the save file discards what it wrote.
    if (in.error() != QFileDevice::NoError || out.error() != QFileDevice::NoError)
        return false;
    // Set before the commit, so the file already has its permissions when it appears under the
    // target name.
    out.setPermissions(in.permissions());
    if (!out.commit())
        return false;
    // The times go on after the commit, because writing the content would have changed them. The
    // result is not checked: a copy whose times could not be set still counts as done.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, fileNative(target).constData(), times, 0);
    return true;
}

bool fileCopyLink(const QString& source, const QString& target)
{
    const QByteArray from = fileNative(source);
    std::array<char, PATH_MAX> buffer;
    // readlink does not terminate its result, hence the byte held back here and the terminator
    // written below.
    const ssize_t length = ::readlink(from.constData(), buffer.data(), buffer.size() - 1);
    if (length < 0)
        return false;
    buffer[size_t(length)] = '\0';
    const QByteArray to = fileNative(target);
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) {
        // symlink fails on an existing name, so an old file or link is removed first. A folder in
        // the way is never replaced.
        if (S_ISDIR(st.st_mode) || ::unlink(to.constData()) != 0)
            return false;
    }
    // The link text is copied unchanged, so a relative link is resolved from its new location.
    return ::symlink(buffer.data(), to.constData()) == 0;
}

QStringList fileAllEntryNames(const QString& folder)
{
    // Hidden and System are both needed for a complete list: without System, dangling links,
    // sockets and devices would be left out and a folder would look emptier than it is.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Moves one entry. `finalTarget` is the cleaned absolute target of the whole
// move: a branch of a source folder that holds it is left in place.
bool fileMove(const QString& from, const QString& to, const QString& finalTarget)
{
    const QByteArray nativeFrom = fileNative(from);
    const QByteArray nativeTo = fileNative(to);
    // The usual case within one file system: a single step that also replaces an existing target
    // file.
    if (::rename(nativeFrom.constData(), nativeTo.constData()) == 0)
        return true;
    // Saved at once, because the lstat below may overwrite errno.
    const int error = errno;
    struct stat st;
    if (::lstat(nativeFrom.constData(), &st) != 0)
        return false;

    if (S_ISDIR(st.st_mode)) {
        // Across file systems, into the folder itself (EINVAL) or onto a
        // folder that has content: move entry by entry.
        if (error != EXDEV && error != EINVAL && error != ENOTEMPTY && error != EEXIST)
            return false;
        struct stat targetStat;
        // An existing target folder is merged into; anything else of that name stops the move. A
        // new folder starts from the source's permission bits.
        if (::lstat(nativeTo.constData(), &targetStat) == 0) {
            if (!S_ISDIR(targetStat.st_mode))
                return false;
        } else if (::mkdir(nativeTo.constData(), st.st_mode & 07777) != 0) {
            return false;
        }
        bool ok = true;
        bool holdsTarget = false;
        for (const QString& name : fileAllEntryNames(from)) {
            const QString child = from + QLatin1Char('/') + name;
            // Moving "/a" to "/a/b/c" leaves the branch "/a/b" where it is and moves the other
            // entries of "/a" into "/a/b/c". Without this test the move would descend into its own
            // target.
            if (fileIsSameOrInside(finalTarget, child)) {
                holdsTarget = true;
                continue;
            }
            // The call stands before `&& ok`, so one failed entry does not keep the rest from
            // being moved.
            ok = fileMove(child, to + QLatin1Char('/') + name, finalTarget) && ok;
        }
        // The source folder goes only when it has been emptied. If it holds the target it has to
        // stay, and that still counts as success.
        if (!holdsTarget && ok)
            ok = ::rmdir(nativeFrom.constData()) == 0;
        return ok;
    }

    // For anything but a folder, only a move between file systems has a fallback; other rename
    // errors are final.
    if (error != EXDEV)
        return false;
    bool copied = false;
    if (S_ISLNK(st.st_mode))
        copied = fileCopyLink(from, to);
    else if (S_ISREG(st.st_mode))
        copied = fileCopyRegular(from, to);
    // The source is removed only after a complete copy, so a failure leaves it in place. Sockets,
    // pipes and devices are never copied and therefore stay too.
    return copied && ::unlink(nativeFrom.constData()) == 0;
}

bool fileCopyFolderContent(const QString& source, const QString& target, bool overwrite,
                           int options, const QString& finalTarget)
{
    // Also succeeds when the folder is already there, so content is merged into an existing
    // target.
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    for (const QString& name : fileAllEntryNames(source)) {
        const QString from = source + QLatin1Char('/') + name;
        const QString to = target + QLatin1Char('/') + name;
        // Copying a folder into its own sub-folder must not copy the copy.
        if (from == finalTarget)
            continue;
        struct stat st;
        if (!fileLstat(from, st))
            continue;
        // lstat reports a link to a folder as a link, so the recursion enters real folders only
        // and cannot run in circles through links.
        if (S_ISDIR(st.st_mode)) {
            if (options & File::Folders)
                ok = fileCopyFolderContent(from, to, overwrite, options, finalTarget) && ok;
            continue;
        }
        const bool isLink = S_ISLNK(st.st_mode);
        // A link is selected by what it points to: one that leads to a folder needs the Folders
        // option, and any other, dangling ones included, needs Files.
        const bool linksToFolder = isLink && QFileInfo(from).isDir();
        if (!(options & (linksToFolder ? File::Folders : File::Files)))
            continue;
        if (!isLink && !S_ISREG(st.st_mode))
            continue; // sockets, pipes, devices
        // A skipped entry is not a failure, so the result stays true when existing files are kept.
        if (!overwrite && fileLexists(to))
            continue;
        ok = (isLink ? fileCopyLink(from, to) : fileCopyRegular(from, to)) && ok;
    }
    return ok;
}

} // namespace

namespace File {

std::wstring ApplicationFolder()
{
    // Qt knows the program's folder only once an application object exists. Before that the
    // kernel's link to the running executable is read instead.
    if (QCoreApplication::instance())
        return fileW(QCoreApplication::applicationDirPath());
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return program.isEmpty() ? std::wstring() : fileW(QFileInfo(program).absolutePath());
}

// Calls back for the entries directly in the folder, sorted by name and without descending. The
// result tells whether the folder could be read: it is true as well when nothing matches or the
// callback stops the walk.
bool ProcessEntries(const EntryCallback& callback, const std::wstring& folder,
                    const std::wstring& pattern, int options)
{
    if (!callback || folder.empty())
        return false;
    const QString folderText = fileQ(folder);
    const QFileInfo folderInfo(folderText);
    if (!folderInfo.isDir() || !folderInfo.isReadable())
        return false;

    // Hidden entries are included. As System is not set, dangling links, sockets and devices are
    // not reported.
    QDir::Filters filters = QDir::Hidden | QDir::NoDotAndDotDot;
    if (options & Files)
        filters |= QDir::Files;
    if (options & Folders)
        filters |= QDir::Dirs;
    if (!(options & (Files | Folders)))
        return true;

    QStringList nameFilters;
    if (!pattern.empty())
        nameFilters << fileQ(pattern);
    // The whole list is taken before the first callback, so the callback may create or delete
    // entries without disturbing the walk.
    const QFileInfoList entries = QDir(folderText).entryInfoList(nameFilters, filters, QDir::Name);

    const QString prefix =
        folderText.endsWith(QLatin1Char('/')) ? folderText : folderText + QLatin1Char('/');
    // FullPath puts the folder before every entry, whatever else is set. FilePaths does so for
    // files alone, and NamesOnly cancels FilePaths.
    const bool filePaths = (options & FilePaths) && !(options & NamesOnly);
    for (const QFileInfo& entry : entries) {
        const bool fullPath = (options & FullPath) || (filePaths && !entry.isDir());
        const QString text = fullPath ? prefix + entry.fileName() : entry.fileName();
        if (!callback(fileW(text)))
            break;
    }
    return true;
}

bool IsFile(const std::wstring& path)
{
    return !path.empty() && QFileInfo(fileQ(path)).isFile();
}

bool IsDir(const std::wstring& path)
{
    return !path.empty() && QFileInfo(fileQ(path)).isDir();
}

bool Exists(const std::wstring& path)
{
    return !path.empty() && QFileInfo::exists(fileQ(path));
}

bool IsOnNetworkDrive(const std::wstring& path, bool unmappedOnly)
{
    if (path.empty())
        return false;
    // The UNC form is recognised from the text first, so such a path counts as a network path even
    // when nothing can be reached there.
    if (fileIsUncPath(path))
        return true;
    if (unmappedOnly)
        return false;
    // The path itself may not exist yet, so the nearest existing folder above it decides.
    const QString existing = fileNearestExisting(fileQ(path));
    return !existing.isEmpty() && fileIsNetworkFileSystem(existing);
}

bool Equals(const std::wstring& first, const std::wstring& second)
{
    if (first.empty() || second.empty())
        return false;
    struct stat a;
    struct stat b;
    // Device and inode identify a file whatever its spelling, so links and hard links to one file
    // are equal. If either path cannot be examined, the normalized texts are compared instead.
    if (::stat(fileNative(fileQ(first)).constData(), &a) == 0
        && ::stat(fileNative(fileQ(second)).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return NormalizedPathString(first, false) == NormalizedPathString(second, false);
}

// With `isName` the text is a single name, so separators and the colon are refused as well. An
// empty text has no invalid characters.
bool HasInvalidPathChars(const std::wstring& path, bool isName)
{
    for (wchar_t c : path) {
        if (c < 0x20)
            return true;
        switch (c) {
        case L'<':
        case L'>':
        case L'"':
        case L'|':
        case L'?':
        case L'*':
            return true;
        case L'/':
        case L'\\':
        case L':':
            if (isName)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

std::wstring ConcatPaths(const std::wstring& folder, const std::wstring& name)
{
    QString result = fileSlashes(folder);
    QString tail = fileSlashes(name);
    if (result.isEmpty())
        return fileW(tail);
    // Exactly one separator ends up between the parts: "a/" and "//b" give "a/b". An empty folder
    // returns the name with its leading separators kept.
    int skip = 0;
    while (skip < tail.size() && tail[skip] == QLatin1Char('/'))
        ++skip;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return fileW(result + tail.mid(skip));
}

std::wstring AbsoluteFilePath(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    return fileW(fileAbsoluteClean(fileSlashes(path)));
}

std::wstring AbsoluteDir(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    const QString text = fileSlashes(path);
    // A trailing separator marks the path itself as the folder: "/a/b/" gives "/a/b", while "/a/b"
    // is taken as a file and gives "/a".
    if (text.endsWith(QLatin1Char('/')))
        return fileW(fileAbsoluteClean(text));
    return fileW(QDir::cleanPath(QFileInfo(text).absolutePath()));
}

std::wstring FileName(const std::wstring& path)
{
    const size_t sep = fileLastSeparator(path);
    // Empty for a path that ends in a separator.
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

std::wstring BaseName(const std::wstring& path)
{
    const size_t sep = fileLastSeparator(path);
    const size_t start = sep == std::wstring::npos ? 0 : sep + 1;
    const size_t dot = fileExtensionDot(path);
    // Only the last extension goes: "a/b.tar.gz" gives "b.tar".
    return dot == std::wstring::npos ? path.substr(start) : path.substr(start, dot - start);
}

std::wstring PathName(const std::wstring& path)
{
    const size_t sep = fileLastSeparator(path);
    // The separator is kept, so a file name can be appended directly. A bare name gives an empty
    // text.
    return sep == std::wstring::npos ? std::wstring() : path.substr(0, sep + 1);
}

std::wstring ParentFolder(const std::wstring& path)
{
    size_t end = path.size();
    // Trailing separators are dropped first, so "/a/b/" gives "/a/", where PathName would return
    // it unchanged. For "/" nothing is left and the result is empty.
    while (end > 0 && fileIsSeparator(path[end - 1]))
        --end;
    const std::wstring trimmed = path.substr(0, end);
    const size_t sep = fileLastSeparator(trimmed);
    return sep == std::wstring::npos ? std::wstring() : trimmed.substr(0, sep + 1);
}

std::wstring GetExtensionName(const std::wstring& path, bool withDot)
{
    const size_t dot = fileExtensionDot(path);
    if (dot == std::wstring::npos)
        return std::wstring();
    return path.substr(withDot ? dot : dot + 1);
}

bool IsExtensionName(const std::wstring& path, const std::wstring& extension, bool ignoreCase)
{
    const QString wanted = fileQ(fileStripDot(extension));
    const QString actual = fileQ(GetExtensionName(path, false));
    // An empty extension asks whether the name has none. A name such as "a." has a dot and so does
    // not match.
    if (wanted.isEmpty())
        return fileExtensionDot(path) == std::wstring::npos;
    return actual.compare(wanted, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

std::wstring ReplaceExtensionName(const std::wstring& path, const std::wstring& extension)
{
    // A path that ends in a separator names a folder and is left alone.
    if (path.empty() || fileIsSeparator(path.back()))
        return path;
    const std::wstring bare = fileStripDot(extension);
    const size_t dot = fileExtensionDot(path);
    const std::wstring stem = dot == std::wstring::npos ? path : path.substr(0, dot);
    return bare.empty() ? stem : stem + L'.' + bare;
}

std::wstring EnsureExtensionName(const std::wstring& path, const std::wstring& extension,
                                 bool ignoreCase)
{
    const std::wstring bare = fileStripDot(extension);
    if (bare.empty() || IsExtensionName(path, bare, ignoreCase))
        return path;
    // Appends and does not replace: "a.tar" with "gz" becomes "a.tar.gz".
    return path + L'.' + bare;
}

std::wstring NormalizedPathString(const std::wstring& path, bool asFolder)
{
    if (path.empty())
        return std::wstring();
    QString result = fileAbsoluteClean(fileSlashes(path));
    // The root already ends in "/" and does not get a second one.
    if (asFolder && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return fileW(result);
}

bool IsAbsolute(const std::wstring& path)
{
    return !path.empty() && QDir::isAbsolutePath(fileSlashes(path));
}

std::wstring FixFilename(const std::wstring& path)
{
    std::wstring fixed = path;
    std::replace(fixed.begin(), fixed.end(), L'\\', L'/');
    return fixed;
}

bool IsPathInsideFolder(const std::wstring& path)
{
    // The leading separators are tested apart from IsAbsolute, so a path that starts with either
    // of them is refused in any case.
    if (IsAbsolute(path) || (!path.empty() && (path.front() == L'/' || path.front() == L'\\')))
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = path.size();
        // Whole components are compared, so "..b" passes and ".." does not. "a/../b" is refused
        // too, although it would stay inside. An empty path passes.
        if (path.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsRootFolderOf(const std::wstring& root, const std::wstring& path)
{
    if (root.empty() || path.empty())
        return false;
    // With its closing "/" the root "/a/b/" does not match "/a/bc". The size test excludes the
    // root itself, which matters when both paths are "/". Links are not resolved here.
    const std::wstring folder = NormalizedPathString(root, true);
    const std::wstring inner = NormalizedPathString(path, false);
    return inner.size() > folder.size() && inner.compare(0, folder.size(), folder) == 0;
}

std::wstring ResolvedFileInside(const std::wstring& root, const std::wstring& path)
{
    if (root.empty() || path.empty())
        return {};
    // Both sides are resolved through their links before they are compared, so a link below `root`
    // that leads elsewhere gives an empty result. canonicalFilePath is empty for a missing path.
    const QString folder = QFileInfo(fileQ(root)).canonicalFilePath();
    const QFileInfo info(fileQ(path));
    const QString canonical = info.canonicalFilePath();
    if (folder.isEmpty() || canonical.isEmpty() || !info.isFile())
        return {};
    return IsRootFolderOf(fileW(folder), fileW(canonical)) ? fileW(canonical) : std::wstring();
}

std::wstring UniquePath(const std::wstring& path)
{
    const size_t dot = fileExtensionDot(path);
    const QString stem = fileQ(dot == std::wstring::npos ? path : path.substr(0, dot));
    const QString extension = fileQ(dot == std::wstring::npos ? std::wstring() : path.substr(dot));
    for (;;) {
        // The token goes before the extension: "/a/b.txt" becomes "/a/b", twelve digits and
        // ".txt". Only a name is returned; nothing is created.
        const QString candidate = stem + fileRandomToken() + extension;
        if (!fileLexists(candidate))
            return fileW(candidate);
    }
}

std::wstring TempPath()
{
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return fileW(folder);
}

std::wstring TempFileName(const wchar_t* folder, const wchar_t* prefix, const wchar_t* extension)
{
    // A null or empty folder means the system's temporary folder, and a null prefix or extension
    // is taken as empty.
    const std::wstring where = folder && *folder ? std::wstring(folder) : TempPath();
    const QString start = fileQ(prefix ? std::wstring(prefix) : std::wstring());
    QString end = fileQ(extension ? std::wstring(extension) : std::wstring());
    if (!end.isEmpty() && !end.startsWith(QLatin1Char('.')))
        end.prepend(QLatin1Char('.'));
    for (;;) {
        const std::wstring candidate = ConcatPaths(where, fileW(start + fileRandomToken() + end));
        if (!fileLexists(fileQ(candidate)))
            return candidate;
    }
}

bool CheckCreateDirectory(const std::wstring& path)
{
    return MakePath(path);
}

bool MakePath(const std::wstring& path)
{
    if (path.empty())
        return false;
    const QString folder = fileQ(path);
    // Succeeds for a folder that exists already; the second test makes sure that the path really
    // is a folder.
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

bool Remove(const std::wstring& path)
{
    const QString target = fileQ(path);
    struct stat st;
    if (!fileLstat(target, st))
        return false;
    const QByteArray native = fileNative(target);
    // A link is removed itself, even when it points to a folder. A real folder is removed only
    // when empty, since rmdir refuses any other.
    return S_ISDIR(st.st_mode) ? ::rmdir(native.constData()) == 0 : ::unlink(native.constData()) == 0;
}

bool DeleteFolder(const std::wstring& path, bool recursive)
{
    const QString folder = fileQ(path);
    struct stat st;
    // A folder that is already gone counts as deleted, but an empty path is a failure.
    if (!fileLstat(folder, st))
        return !path.empty();
    // Tested before anything is listed, so deleting a link to a folder leaves the folder and its
    // content alone.
    if (S_ISLNK(st.st_mode))
        return ::unlink(fileNative(folder).constData()) == 0;
    if (!S_ISDIR(st.st_mode))
        return false;
    if (recursive)
        return QDir(folder).removeRecursively();
    // Without `recursive` only the entries that are not folders are deleted. If a sub-folder
    // remains, the final rmdir fails and the result is false, though the files are gone by then.
    // That rmdir also reveals any unlink that failed.
    for (const QString& name : fileAllEntryNames(folder)) {
        const QString child = folder + QLatin1Char('/') + name;
        struct stat childStat;
        if (fileLstat(child, childStat) && !S_ISDIR(childStat.st_mode))
            ::unlink(fileNative(child).constData());
    }
    return ::rmdir(fileNative(folder).constData()) == 0;
}

bool Rename(const std::wstring& from, const std::wstring& to)
{
    if (from.empty() || to.empty())
        return false;
    // Cleaned absolute forms are needed for the containment test below and for the comparisons
    // inside fileMove.
    const QString source = fileAbsoluteClean(fileQ(from));
    const QString target = fileAbsoluteClean(fileQ(to));
    if (!fileLexists(source))
        return false;
    // Moving a folder into the folder that holds it cannot be done entry by
    // entry without moving the source into itself.
    if (source != target && fileIsSameOrInside(source, target))
        return false;
    // The target is passed twice: the second parameter changes as the recursion descends, the
    // third stays fixed to mark the branch that must not move.
    return fileMove(source, target, target);
}

bool Copy(const std::wstring& source, const std::wstring& target, bool failIfExists)
{
    if (source.empty() || target.empty())
        return false;
    const QString to = fileQ(target);
    if (failIfExists && fileLexists(to))
        return false;
    // A folder is refused as the target even when overwriting is allowed; the file name has to be
    // given.
    if (QFileInfo(to).isDir())
        return false;
    return fileCopyRegular(fileQ(source), to);
}

bool CopyContent(const std::wstring& sourceFolder, const std::wstring& targetFolder,
                 bool overwrite, int options)
{
    if (sourceFolder.empty() || targetFolder.empty() || !IsDir(sourceFolder))
        return false;
    const QString source = fileAbsoluteClean(fileQ(sourceFolder));
    const QString target = fileAbsoluteClean(fileQ(targetFolder));
    // Copying a folder onto itself has nothing to do and succeeds. Equals also notices when the
    // two are the same folder reached through a link.
    if (Equals(sourceFolder, targetFolder))
        return true;
    return fileCopyFolderContent(source, target, overwrite, options, target);
}

int64_t Size(const std::wstring& path)
{
    if (path.empty())
        return -1;
    const QFileInfo info(fileQ(path));
    // Folders and missing files give -1, which keeps them apart from an empty file's 0.
    return info.isFile() ? int64_t(info.size()) : -1;
}

int64_t FolderSize(const std::wstring& path)
{
    if (!IsDir(path))
        return -1;
    int64_t total = 0;
    // A list of folders still to visit replaces recursion, so depth does not use up the call
    // stack.
    QList<QString> pending{fileQ(path)};
    while (!pending.isEmpty()) {
        const QString folder = pending.takeLast();
        for (const QString& name : fileAllEntryNames(folder)) {
            const QString child = folder + QLatin1Char('/') + name;
            struct stat st;
            if (!fileLstat(child, st))
                continue;
            // Only regular files add their length in bytes. Links are neither followed nor
            // counted, which also rules out endless loops, and an entry that cannot be examined is
            // skipped.
            if (S_ISDIR(st.st_mode))
                pending.append(child);
            else if (S_ISREG(st.st_mode))
                total += int64_t(st.st_size);
        }
    }
    return total;
}

bool IsFolderEmpty(const std::wstring& path)
{
    // Nothing at the path counts as empty, while a file, or a folder that cannot be opened, counts
    // as not empty.
    if (path.empty())
        return true;
    const QByteArray native = fileNative(fileQ(path));
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return ::lstat(native.constData(), &st) != 0; // a dangling link is something
    if (!S_ISDIR(st.st_mode))
        return false;
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return false;
    bool empty = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // "." and ".." are in every folder. The first other entry settles the answer, so a large
        // folder is not read to its end.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        empty = false;
        break;
    }
    ::closedir(dir);
    return empty;
}

int64_t LastModifiedDateTime(const std::wstring& path)
{
    struct stat st;
    if (path.empty() || ::stat(fileNative(fileQ(path)).constData(), &st) != 0)
        return -1;
    // Whole seconds since the Unix epoch, taken from a link's target; -1 stands for a failure.
    return int64_t(st.st_mtim.tv_sec);
}

bool GetStamp(const std::wstring& path, Stamp& stamp)
{
    struct stat st;
    if (path.empty() || ::stat(fileNative(fileQ(path)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // `stamp` is written only on success. Device and inode change when another file takes the
    // name, even if size and time happen to be equal.
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    stamp.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    return true;
}

bool GetAvailableDiskSpace(const std::wstring& path, uint64_t& bytesAvailable)
{
    if (path.empty())
        return false;
    // The space can be asked for before the path is created, since the nearest existing folder
    // lies on the same file system that would hold it.
    const QString existing = fileNearestExisting(fileQ(path));
    if (existing.isEmpty())
        return false;
    const QStorageInfo storage(existing);
    // A negative count means that Qt could not tell, and it would turn into a huge number in the
    // unsigned result.
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0)
        return false;
    bytesAvailable = uint64_t(storage.bytesAvailable());
    return true;
}

bool ReadFromFile(const std::wstring& path, std::vector<char>& bytes)
{
    // Cleared first, so a failure never leaves the caller with old content. An empty file gives
    // success and no bytes.
    bytes.clear();
    if (path.empty())
        return false;
    QFile file(fileQ(path));
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes.assign(content.constData(), content.constData() + content.size());
    return true;
}

bool WriteToFile(const std::wstring& path, const void* bytes, size_t length, bool append)
{
    // Null bytes are accepted with length 0, which writes an empty file. The upper limit keeps the
    // casts to qint64 below from turning negative.
    if (path.empty() || (length > 0 && !bytes) || length > size_t(INT64_MAX))
        return false;
    const char* data = static_cast<const char*>(bytes);
    if (append) {
        QFile file(fileQ(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const bool written = file.write(data, qint64(length)) == qint64(length);
        // Closing flushes what is still buffered, so a late write error shows only afterwards.
        // Appending works on the file in place, and a failure may leave part of the data there.
        file.close();
        return written && file.error() == QFileDevice::NoError;
    }
    QSaveFile file(fileQ(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data, qint64(length)) != qint64(length))
        return false; // discarded: the old file stays as it was
    // Only here does the new content take the place of the old file.
    return file.commit();
}

} // namespace File
} // namespace kvon
