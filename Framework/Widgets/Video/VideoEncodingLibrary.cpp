/*
 * Loads the encoding library on first use and keeps its single object for all later calls.
 */
#include "VideoEncodingLibrary.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {

namespace {

VideoEncodingLibrary* videoEncodingLoaded = nullptr;
bool videoEncodingTried = false;

} // namespace

VideoEncodingLibrary* VideoEncodingLibrary::Get()
{
    if (videoEncodingTried)
        return videoEncodingLoaded;
    // Set before the load, so a failed attempt is remembered as well and later calls return null
    // without trying again.
    videoEncodingTried = true;
    // Kept to the end: recordings may still run.
    using Entry = VideoEncodingLibrary* (*)();
    const auto entry = reinterpret_cast<Entry>(DynamicLib::LoadEntryBeside(
        reinterpret_cast<const void*>(&VideoEncodingLibrary::Get), L"libOriv_VideoEncoding.so", ORIV_VIDEO_ENCODING_ENTRY, L"Video export"));
    if (entry)
        videoEncodingLoaded = entry();
    return videoEncodingLoaded;
}

bool VideoEncodingLibrary::IsLoaded()
{
    return videoEncodingLoaded != nullptr;
}

} // namespace kvon
