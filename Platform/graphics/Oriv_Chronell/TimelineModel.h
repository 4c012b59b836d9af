#pragma once

// File naming of a timeline's folder: one JSON file per storyboard,
// "Storyboard_<id>.json", and its thumbnail "Thumbnail_<id>.png".

#include <string>

namespace kvon {

class TimelineModel {
public:
    // The storyboard id a path names (only its file name counts), or empty
    // when it is no storyboard file name.
    static std::string ParseStoryboardFilename(const std::string& path);
    // The storyboard id whose thumbnail the path names, or empty.
    static std::string ParseThumbnailFilename(const std::string& path);
    static const std::string& GetThumbnailFilePrefix();

    static std::string StoryboardFilename(const std::string& id);
    static std::string ThumbnailFilename(const std::string& id);
    // Letters, digits, '-' and '_' only, not empty.
    static bool IsValidId(const std::string& id);

    TimelineModel() = delete;
};

} // namespace kvon
