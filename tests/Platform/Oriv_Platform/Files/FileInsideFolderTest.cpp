// The shared rule for relative paths from data: they stay inside the folder
// they are joined to, judged on their text alone.

#include <Oriv_Platform/Files/File.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>

namespace kvon {
namespace {

TEST(FileInsideFolderTest, RelativePathsWithoutParentPartsStayInside)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"", true},
        {L"close.svg", true},
        {L"arrows/left.svg", true},
        {L"./close", true},
        {L"a/./b", true},
        {L"a..b/c..", true},
        {L"...", true},
        {L".hidden", true},
        {L"a//b", true},
        {L"arrows\\left.svg", true},
        {L"..", false},
        {L"../", false},
        {L"../close", false},
        {L"a/../b", false}, // would stay inside, but refused on its text
        {L"arrows/..", false},
        {L"arrows/../../close", false},
        {L"..\\close", false},
        {L"arrows\\..\\..\\close", false},
        {L"/etc/passwd", false},
        {L"/", false},
        {L"\\etc\\passwd", false},
        {L":/icons/close.svg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(File::IsPathInsideFolder(c.first), c.second) << std::string(c.first, c.first + std::wcslen(c.first));
}

} // namespace
} // namespace kvon
