#pragma once

// Reading and writing a model's side files (the files beside the database in
// <N>.files/: bookmarks, storyboards, explorer and tool settings, sun and sky,
// styles, skies, watermarks, the tile cache) and the files of a style library.
//
// Models travel, so their folders are outside input. Every access here:
// - stays inside a root folder: the root itself may be reached through links
//   (the user chose it), but every component below it is opened with
//   O_NOFOLLOW, so a link anywhere below the root is refused, never followed;
// - reads only regular files (a FIFO or a device is refused, never waited on)
//   and at most the cap the caller gives for the kind of file;
// - writes a temporary file in the real folder and renames it over the name,
//   never through a link: an entry that is a link or no regular file is left
//   as it is and the write refused.
//
// The root is given by the caller or, when empty, taken from the path: its
// nearest folder named "*.files" (a model's files folder), else the folder
// that holds the file.
//
// Every function may be called from any thread.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {
namespace SideFile {

// Caps by kind of file: a settings file, one record (a bookmark, with its
// picture), a data file (a storyboard, the explorer, the draw tools).
inline constexpr int64_t SettingsCap = int64_t(4) << 20;
inline constexpr int64_t RecordCap = int64_t(16) << 20;
inline constexpr int64_t DataCap = int64_t(64) << 20;
// A content asset of a style library (a mesh, a texture, a picture).
inline constexpr int64_t AssetCap = int64_t(256) << 20;
// A file imported into a model's files folder (a 3-D model with the files it
// names, a point cloud, a raster): copied in pieces, never whole in memory.
inline constexpr int64_t ImportCap = int64_t(64) << 30;

enum class Status {
    Ok,
    Missing, // nothing at the path (or a folder on the way is missing)
    Refused, // a link on the way, no regular file, larger than the cap, outside the root
    Damaged, // read, but not what the reader accepts (not JSON, too deep, a number out of range)
};

// The root used for `path` when none is given.
std::wstring RootOf(const std::wstring& path);

// Reads the whole file into `bytes` (cleared unless Ok). `error` names the
// file and the reason for anything but Ok and Missing.
Status Read(const std::wstring& path, int64_t cap, std::string& bytes, std::string* error = nullptr,
            const std::wstring& root = std::wstring());

// As Read, but only the first `count` bytes (fewer when the file is shorter):
// for a reader that needs a header only. The whole file is still checked
// against the cap.
Status ReadHead(const std::wstring& path, int64_t cap, size_t count, std::string& bytes,
                std::string* error = nullptr, const std::wstring& root = std::wstring());

// What Read would find at the path, reading nothing: Ok, Missing, or Refused
// (a link on the way, no regular file, larger than the cap), which is set
// aside (SetAside) unless keepRefused.
Status Probe(const std::wstring& path, int64_t cap, const std::wstring& root = std::wstring(),
             bool keepRefused = false);

// Read and parsed as JSON (null unless Ok). A file that is refused or damaged
// is set aside (SetAside) unless keepDamaged: the caller then goes on without it.
Status ReadJson(const std::wstring& path, int64_t cap, Dom& value, std::string* error = nullptr,
                const std::wstring& root = std::wstring(), bool keepDamaged = false);

// Writes the file whole or not at all; missing folders below the root are
// made. False, with the reason in `error`, when the path leaves the root,
// passes a link, or names something other than a regular file.
bool Write(const std::wstring& path, const std::string& bytes, std::string* error = nullptr,
           const std::wstring& root = std::wstring());
// As Write, but left to the system to put on the disk: for files that can
// be made again (caches), where a sync per file costs more than a lost file.
// A crash of the program still leaves the old file or the new one whole.
bool WriteUnsynced(const std::wstring& path, const std::string& bytes, std::string* error = nullptr,
                   const std::wstring& root = std::wstring());
bool WriteJson(const std::wstring& path, const Dom& value, const std::string& indent = "\t",
               const std::string& lineEnd = "\r\n", std::string* error = nullptr,
               const std::wstring& root = std::wstring());

// Whether a regular file (not a link) is at the path, reached without links.
bool IsFile(const std::wstring& path, const std::wstring& root = std::wstring());

// The names of the entries other than folders in the folder (links, FIFOs
// and the like included, so that reading them refuses and sets them aside),
// sorted, matching the wildcard pattern (case-sensitive; empty matches all).
// Empty when the folder is missing; empty when it, or a folder on its way,
// is a link, which is then set aside (SetAside) unless keepLinked.
std::vector<std::wstring> ListFiles(const std::wstring& folder, const std::wstring& pattern = std::wstring(),
                                    const std::wstring& root = std::wstring(), bool keepLinked = false);

// The names of the sub-folders of the folder (links to folders left out),
// sorted. Empty as for ListFiles, the same way.
std::vector<std::wstring> ListFolders(const std::wstring& folder, const std::wstring& root = std::wstring(),
                                      bool keepLinked = false);

// Makes the folder and its missing parents below the root, none through a
// link; true when it is there afterwards.
bool MakeFolder(const std::wstring& folder, const std::wstring& root = std::wstring());

// Copies one file, both ends as Read and Write take them (at most AssetCap
// bytes). Without overwrite, a file already at the target is kept (true).
bool Copy(const std::wstring& source, const std::wstring& target, bool overwrite);

// Copies a file of at most `cap` bytes in pieces: the source opened under
// Read's checks below `sourceRoot`, the target written as Write writes it
// below `targetRoot` (a temporary name, then renamed). Nothing is replaced:
// false when anything is at the target already. `error` names the file and
// the reason (logged too).
bool CopyIn(const std::wstring& source, const std::wstring& sourceRoot, const std::wstring& target,
            const std::wstring& targetRoot, int64_t cap, std::string* error = nullptr);

// Copies the content of a folder of the application (files and sub-folders,
// links left out) into `target` below its root, every file written as Write
// does. Without overwrite, files already there are kept. True when all was
// copied or kept.
bool CopyFolder(const std::wstring& source, const std::wstring& target, bool overwrite,
                const std::wstring& root = std::wstring());

// Removes the folder with its content (links inside are removed, never
// followed). False, leaving everything, when the folder is reached through
// a link; true when nothing is left.
bool RemoveFolder(const std::wstring& folder, const std::wstring& root = std::wstring());

// Removes the file (never what a link points at); true when nothing is left.
bool Remove(const std::wstring& path, const std::wstring& root = std::wstring());

// Renames the entry itself (never what a link points at) to `to`, both
// reached without links below the root. False when anything is at `to`
// already (nothing is replaced), when nothing is at `from`, or when a folder
// on the way is missing or a link.
bool Rename(const std::wstring& from, const std::wstring& to, const std::wstring& root = std::wstring());

// Whether a file set aside is reported after the open: a model's side files
// are; a file of the application or the user's own (the stack configuration,
// the custom panel file) is only logged.
enum class Report { AfterOpen, LogOnly };

// Moves an unreadable entry aside, renamed "<name>.unreadable" (then
// ".unreadable-1", ... so no earlier copy is replaced): the file itself, or
// the link on its way that made it unreadable. Logs a warning naming the file
// and the reason and, with Report::AfterOpen, keeps the name for
// TakeSetAside. The path it was moved to, or empty when it could not be moved
// (it is then left as it is).
std::wstring SetAside(const std::wstring& path, const std::string& reason,
                      const std::wstring& root = std::wstring(), Report report = Report::AfterOpen);

// The files set aside since the last call (the paths they had), and forgets
// them: what an open reports to the user once.
std::vector<std::wstring> TakeSetAside();

// Checked members of an object read from `file`. A missing or null member gives the
// default; a member of the wrong type, not finite or out of [min, max] is
// refused with a warning naming the file and the key, and gives the default.
double NumberValue(const Dom& object, const std::string& key, double fallback, const std::wstring& file,
                   double min = -1.0e300, double max = 1.0e300);
std::string TextValue(const Dom& object, const std::string& key, const std::string& fallback,
                      const std::wstring& file);
bool BoolValue(const Dom& object, const std::string& key, bool fallback, const std::wstring& file);
// The warning of a refused value, for checks of other kinds.
void RefuseValue(const std::wstring& file, const std::string& key, const std::string& why);

// Whether `name` (one name from data) may name a side file: not empty, no
// separator, not "." or "..", no character a file name may not hold.
bool IsSafeName(const std::wstring& name);

} // namespace SideFile
} // namespace kvon
