#pragma once

// File and folder operations on wide-string paths.
//
// Two kinds of function live here:
// - Path texts (ConcatPaths, FileName, BaseName, PathName, ParentFolder, the
//   extension functions): pure text work that never touches the disk. They
//   take both "/" and "\" as separators, because paths written on Windows
//   reach us in data and settings; the functions that build a new path
//   (ConcatPaths, AbsoluteFilePath, AbsoluteDir, NormalizedPathString) write
//   "/" only.
// - File-system functions: they take the path as given. Nothing throws;
//   every failure is a false, an empty text or -1.
//
// Every function may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvon {
namespace File {

// The folder of the running program, without a trailing separator: the
// application object's applicationDirPath when one exists, else the folder
// of /proc/self/exe.
std::wstring ApplicationFolder();

// ---------------------------------------------------------------------------
// Entry walker

// Bits of the option value of ProcessEntries and CopyContent.
//
// ProcessEntries lists one folder, never its sub-folders, hidden entries
// included, sorted by name. The pattern is a wildcard ("*.json") matched
// without regard to case; an empty pattern matches everything. Each entry is
// handed over either as its bare name or as the folder joined with that name
// (the folder as given, one "/" between):
//   - FullPath: every entry comes as a full path;
//   - FilePaths: file entries come as full paths, folder entries as names;
//   - NamesOnly: cancels FilePaths (FullPath still wins);
//   - otherwise bare names.
// 0x08 does not change a listing.
//
// The values in use:
//    2 files, names             3 files, full paths
//    6 files and folders, names
//   19 files, full paths        20 folders, names
//   22 files full paths, folders names (plug-ins)
//   27 files, full paths        50 files, names
//   51 files, full paths        54 files and folders, names
//
// CopyContent reads only Files (copy the files) and Folders (copy the
// sub-folders with their content, the same option applying inside them):
// 62 copies everything, 10 only the files at the top.
enum EntryOption : int {
    FullPath = 0x01,
    Files = 0x02,
    Folders = 0x04,
    FilePaths = 0x10,
    NamesOnly = 0x20,
};

// Returns true to go on with the next entry, false to stop.
using EntryCallback = std::function<bool(const std::wstring& entry)>;

// Lists the folder first and then calls the callback once per matching
// entry, so the callback may remove or add entries. False when the folder
// cannot be listed (missing, not a folder, unreadable); true otherwise, also
// when the callback stopped the walk.
bool ProcessEntries(const EntryCallback& callback, const std::wstring& folder,
                    const std::wstring& pattern, int options);

// ---------------------------------------------------------------------------
// Tests

// Symbolic links are followed. An empty path is none of these.
bool IsFile(const std::wstring& path);
bool IsDir(const std::wstring& path);
bool Exists(const std::wstring& path);

// Whether the path lies on a network share. A path that does not exist yet
// is judged by its nearest existing parent folder.
// - unmappedOnly false: a share written as a UNC path ("\\host\share\...",
//   "//host/share/...") or any path on a mounted network file system (NFS,
//   SMB/CIFS, AFS, Coda, Ceph, NCP, Lustre, GPFS, and FUSE mounts of sshfs,
//   rclone, s3fs, curlftpfs, glusterfs, davfs and GNOME's gvfs).
// - unmappedOnly true: only UNC paths. A mounted share is the local
//   equivalent of a share mapped to a drive letter, which callers accept for
//   model storage.
bool IsOnNetworkDrive(const std::wstring& path, bool unmappedOnly);

// Whether two paths name the same file: the same device and inode when both
// exist, otherwise the same normalised absolute path. False when either is empty.
bool Equals(const std::wstring& first, const std::wstring& second);

// Whether the text holds characters that a path may not hold. Linux forbids
// only NUL; we also refuse what Windows refuses, so that names of models and
// exported files travel to other systems: control characters (below U+0020)
// and < > " | ? *. With isName the text is a single name, so the separators
// "/" and "\" and the ":" are refused as well.
bool HasInvalidPathChars(const std::wstring& path, bool isName);

// ---------------------------------------------------------------------------
// Path texts

// The two parts with exactly one "/" between them: leading separators of
// `name` are dropped, one "/" is added after `folder` unless it ends with a
// separator. An empty folder gives the name unchanged. "\" becomes "/".
std::wstring ConcatPaths(const std::wstring& folder, const std::wstring& name);

// Absolute (relative paths start from the working folder) and cleaned: "."
// and ".." resolved, separators single "/", no trailing separator. Links are
// not resolved. An empty path stays empty.
std::wstring AbsoluteFilePath(const std::wstring& path);

// The absolute folder of a file path, without a trailing separator (the root
// stays "/"). A path that ends with a separator names a folder and gives
// that folder. An empty path stays empty.
std::wstring AbsoluteDir(const std::wstring& path);

// The text after the last separator ("" for a path ending with one).
std::wstring FileName(const std::wstring& path);
// FileName without its last extension: "a/model.v2.sqlite" gives "model.v2".
std::wstring BaseName(const std::wstring& path);
// Everything up to and including the last separator: "a/b/c.txt" gives
// "a/b/"; "" when the path holds no separator.
std::wstring PathName(const std::wstring& path);
// The folder that holds the path, with its trailing separator: "a/b/c.png"
// and "a/b/c/" give "a/b/"; "" when there is none ("c.png", "/", "C:/").
std::wstring ParentFolder(const std::wstring& path);

// The last extension of the file name, as written (case kept), with or
// without its dot; "" when there is none. A name that starts with its only
// dot (".hidden") has no extension.
std::wstring GetExtensionName(const std::wstring& path, bool withDot = false);
// Whether the path has that extension; `extension` may be given with or
// without its dot.
bool IsExtensionName(const std::wstring& path, const std::wstring& extension,
                     bool ignoreCase = true);
// The path with its last extension replaced (added when it has none); an
// empty extension removes it. A path ending with a separator is returned as is.
std::wstring ReplaceExtensionName(const std::wstring& path, const std::wstring& extension);
// The path, with "." and the extension appended unless it already has it.
std::wstring EnsureExtensionName(const std::wstring& path, const std::wstring& extension,
                                 bool ignoreCase = true);

// The path with every "\" turned into "/", for paths that reach us from
// data written on Windows; nothing else changes. An empty path stays empty.
std::wstring FixFilename(const std::wstring& path);

// AbsoluteFilePath of the path; with asFolder a "/" is appended, so entry
// names can be appended directly. Case is kept. An empty path stays empty.
std::wstring NormalizedPathString(const std::wstring& path, bool asFolder);

// Qt's rule: "/..." and resource paths ":/..." are absolute.
bool IsAbsolute(const std::wstring& path);

// Whether `path` lies inside the folder `root` (a folder is not a root of
// itself). Compares normalised absolute paths, component by component.
bool IsRootFolderOf(const std::wstring& root, const std::wstring& path);

// The canonical path of the existing file `path` when, once every link is
// resolved, it lies inside the folder `root` (itself resolved); empty
// otherwise. For paths from data that must not reach out of their folder.
std::wstring ResolvedFileInside(const std::wstring& root, const std::wstring& path);

// Whether a relative path taken from data stays inside the folder it is
// joined to: not absolute (IsAbsolute, or a leading "/" or "\") and no ".."
// part ("/" and "\" both separate). Pure text work: callers add their own
// rules (non-empty, a character set, folders of their own to keep out).
bool IsPathInsideFolder(const std::wstring& path);

// ---------------------------------------------------------------------------
// Temporary and unique names (none of them creates anything)

// A path that names nothing yet: a random token is put between the file's
// base name and its extension ("dir/WriteTest_" -> "dir/WriteTest_3f9a0c1be24d").
std::wstring UniquePath(const std::wstring& path);

// The system's temporary folder, ending with "/".
std::wstring TempPath();

// A path that names nothing yet in `folder` (TempPath when null or empty):
// prefix, a random token, extension (its dot added when missing). Null
// prefix and extension count as empty.
std::wstring TempFileName(const wchar_t* folder = nullptr, const wchar_t* prefix = nullptr,
                          const wchar_t* extension = nullptr);

// ---------------------------------------------------------------------------
// Changes

// Both create the folder with every missing parent and answer whether the
// folder exists afterwards (true when it was there). False for an empty path
// or when something other than a folder is in the way.
bool CheckCreateDirectory(const std::wstring& path);
bool MakePath(const std::wstring& path);

// Removes a file, a symbolic link or an empty folder. False when nothing was
// removed (also when nothing was there).
bool Remove(const std::wstring& path);

// recursive: the folder with all its content. Not recursive: the files
// directly inside it, then the folder when that left it empty (sub-folders
// are kept). A symbolic link is removed, never followed. True when nothing
// is left at the path (also when nothing was there); false for a file.
bool DeleteFolder(const std::wstring& path, bool recursive);

// Moves a file or a folder. An existing target file is replaced; a folder
// moved onto an existing folder is merged into it. Across file systems the
// content is copied (permissions and modification times kept) and the source
// removed. A folder may be moved into one of its own sub-folders: everything
// else in it moves there and the branch that holds the target stays. False
// when anything could not be moved; what moved stays moved. The target's
// parent folder must exist.
bool Rename(const std::wstring& from, const std::wstring& to);

// Copies one file (symbolic links followed). An existing target is replaced
// unless failIfExists; the new content appears at once, never half written.
// The target's folder must exist.
bool Copy(const std::wstring& source, const std::wstring& target, bool failIfExists);

// Copies the content of a folder into another one, made with its parents
// when missing. The option value selects what is copied (EntryOption).
// Without overwrite, existing target files are left as they are (not a
// failure). Symbolic links are copied as links. True when everything
// selected was copied or kept.
bool CopyContent(const std::wstring& sourceFolder, const std::wstring& targetFolder,
                 bool overwrite, int options);

// ---------------------------------------------------------------------------
// Sizes and times

// Bytes of the file; -1 when the path is not a file.
int64_t Size(const std::wstring& path);
// Bytes of all files below the folder (links not followed); -1 when the
// path is not a folder.
int64_t FolderSize(const std::wstring& path);
// True for a folder without entries and for a path where nothing exists;
// false for a file and for a folder that cannot be read.
bool IsFolderEmpty(const std::wstring& path);
// Seconds since 1970-01-01 UTC; -1 when nothing exists at the path.
int64_t LastModifiedDateTime(const std::wstring& path);
// A regular file's identity and state (device, inode, size, modification
// time to the nanosecond): an equal stamp read later means the same file,
// not written since as far as the file system tells.
struct Stamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const Stamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator!=(const Stamp& other) const { return !(*this == other); }
};
// False, with `stamp` untouched, where no regular file is at the path.
bool GetStamp(const std::wstring& path, Stamp& stamp);
// Bytes this user may still write on the file system of the path (or of its
// nearest existing parent folder).
bool GetAvailableDiskSpace(const std::wstring& path, uint64_t& bytesAvailable);

// ---------------------------------------------------------------------------
// Content

// The whole file. False (and no bytes) when it cannot be read.
bool ReadFromFile(const std::wstring& path, std::vector<char>& bytes);

// Writes `length` bytes. Not appending, the file is replaced whole or not at
// all (written beside it and renamed into place); appending adds to the end.
// The folder must exist.
bool WriteToFile(const std::wstring& path, const void* bytes, size_t length, bool append = false);

} // namespace File
} // namespace kvon
