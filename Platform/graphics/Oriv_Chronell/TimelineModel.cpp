/*
 * Turns storyboard ids into file names and back. Parsing strips the folder, checks prefix and
 * suffix, and accepts what lies between only if IsValidId does, so a parsed id is either valid or
 * empty.
 */
#include "TimelineModel.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>

namespace kvon {

namespace {

const std::string kStoryboardPrefix = "Storyboard_";
const std::string kStoryboardSuffix = ".json";
const std::string kThumbnailPrefix = "Thumbnail_";
const std::string kThumbnailSuffix = ".png";

std::string timelineBaseName(const std::string& path)
{
    // Accepts both kinds of slash on every platform.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string timelineIdBetween(const std::string& name, const std::string& prefix, const std::string& suffix)
{
    // The length test comes first so that prefix and suffix cannot overlap and the subtractions
    // cannot wrap. "Storyboard_a1.json" has 18 characters against 11 + 5 and gives "a1";
    // "Storyboard_.json" has just 16 and is refused.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    const std::string id = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return TimelineModel::IsValidId(id) ? id : std::string();
}

} // namespace

std::string TimelineModel::ParseStoryboardFilename(const std::string& path)
{
    return timelineIdBetween(timelineBaseName(path), kStoryboardPrefix, kStoryboardSuffix);
}

std::string TimelineModel::ParseThumbnailFilename(const std::string& path)
{
    return timelineIdBetween(timelineBaseName(path), kThumbnailPrefix, kThumbnailSuffix);
}

const std::string& TimelineModel::GetThumbnailFilePrefix()
{
    return kThumbnailPrefix;
}

// Expects an id that IsValidId accepts; only then does ParseStoryboardFilename give it back.
std::string TimelineModel::StoryboardFilename(const std::string& id)
{
    return kStoryboardPrefix + id + kStoryboardSuffix;
}

std::string TimelineModel::ThumbnailFilename(const std::string& id)
{
    return kThumbnailPrefix + id + kThumbnailSuffix;
}

bool TimelineModel::IsValidId(const std::string& id)
{
    // Ids name files of the timeline folder: one plain name, nothing that
    // could climb out of it.
    return !id.empty() && File::IsPathInsideFolder(Utf8ToW(id)) && std::all_of(id.begin(), id.end(), [](char c) {
        // Spelled out by range, so the locale has no say. Dots, slashes and every byte of a
        // non-ASCII character fail.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace kvon
