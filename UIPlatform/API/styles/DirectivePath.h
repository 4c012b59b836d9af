#pragma once

#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

#include <Oriv_Platform/Files/File.h>

#include <string>

namespace kvon {
namespace uiplatform {
namespace styles {
namespace detail {

// A path written in "@include" or "@import": absolute as it stands, else
// relative to the folder of the sheet being read.
inline std::wstring ResolveDirectivePath(const StyleSheetReaderOptions& options, const std::wstring& path)
{
    if (File::IsAbsolute(path))
        return path;
    return File::ConcatPaths(File::AbsoluteDir(options.topFileName()), path);
}

} // namespace detail
} // namespace styles
} // namespace uiplatform
} // namespace kvon
