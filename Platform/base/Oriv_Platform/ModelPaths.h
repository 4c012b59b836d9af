#pragma once

// Fixed names inside a model's files folder (<folder>/<N>.files/). Paths are
// relative to the files folder, '/'-separated, with a trailing '/' for folders.

namespace kvon {

// The unversioned folder: data that the undo journal does not track
// (storyboards, bookmarks, caches of content).
inline constexpr const wchar_t* UNVER_PATH = L"unversioned/";
inline constexpr const char* UNVER_PATH_MB = "unversioned/";

// Styles stored with the model (versioned), and their unversioned content.
// Both end in "Styles/" (7 characters): a styles library is rooted at the
// folder in front of it.
inline constexpr const wchar_t* CONTENT_STYLES_PATH = L"content/Styles/";
inline constexpr const wchar_t* UNVER_CONTENT_STYLES_PATH = L"unversioned/content/Styles/";
// The unversioned content library of a model (its styles, parts and assets).
inline constexpr const wchar_t* UNVER_CONTENT_PATH = L"unversioned/content/";

// The model settings file (JSON) at the top of the files folder.
inline constexpr const wchar_t* MODEL_SETTINGS_FILE = L"ModelSettings.json";

} // namespace kvon
