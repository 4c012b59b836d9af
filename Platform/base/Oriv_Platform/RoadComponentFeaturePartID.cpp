/*
 * Builds and splits part ids by shifting and masking. A road-side grading id goes through two
 * packings: the text's digest and the index first share the 48-bit value, which
 * encodeRoadComponentFeaturePartID then joins with kind, region and flag.
 */
#include "RoadComponentFeaturePartID.h"

#include "Files/StringUtils.h"
#include "Hash/MD5Util.h"
#include "Log.h"

#include <stdexcept>
#include <string>

namespace kvon {

namespace {
constexpr int64_t kRcfpValueMask = (int64_t(1) << 48) - 1;
constexpr int kRcfpRegionShift = 48;
constexpr int kRcfpKindShift = 56;

// The text as UTF-16LE bytes: part ids hash the text as models made on
// 2-byte wchar_t platforms stored them, whatever wchar_t is here.
std::string rcfpUtf16LeBytes(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    const auto unit = [&bytes](uint32_t u) {
        bytes.push_back(char(u & 0xFF));
        bytes.push_back(char((u >> 8) & 0xFF));
    };
    for (const wchar_t ch : text) {
        uint32_t c = uint32_t(ch);
        // Beyond the Unicode range there is no surrogate pair, so U+FFFD stands in.
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c >= 0x10000) {
            // For example, U+1F600 leaves 0xF600, giving the units 0xD83D and 0xDE00.
            c -= 0x10000;
            unit(0xD800 | (c >> 10));
            unit(0xDC00 | (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return bytes;
}
} // namespace

int64_t encodeRoadComponentFeaturePartID(int kind, int64_t value, int region)
{
    // Kind 1, region 2 and value 5 give 0x4102000000000005.
    return RoadComponentFeaturePartFlag | (int64_t(kind & 0x3F) << kRcfpKindShift)
           | (int64_t(region & 0xFF) << kRcfpRegionShift) | (value & kRcfpValueMask);
}

bool decodeRoadComponentFeaturePartID(int64_t partID, int& kind, int64_t& value, int& region)
{
    kind = 0;
    value = 0;
    region = 0;
    if (partID <= 0)
        return false;
    // After the shift the flag sits at bit 6, so the 6-bit mask drops it.
    kind = int((partID >> kRcfpKindShift) & 0x3F);
    region = int((partID >> kRcfpRegionShift) & 0xFF);
    value = partID & kRcfpValueMask;
    return true;
}

int64_t roadSideGradingFeaturePartID(int kind, const std::wstring& text, int index)
{
    int64_t hash = 0;
    if (!text.empty()) {
        // Fifteen hex digits are 60 bits, which fit a signed 64-bit number; sixteen could overflow
        // stoll.
        const std::wstring digits = MD5Util::Of(rcfpUtf16LeBytes(text)).toString().substr(0, 15);
        try {
            hash = std::stoll(ToUtf8(digits), nullptr, 16);
        } catch (const std::exception&) {
            KVON_LOG(Log::Error, L"Failed to generate feature part id by std::stoll for " << digits);
            return -1;
        }
    }
    // 42 hash bits and 6 index bits fill the value exactly; indexes 1 and 65 therefore give the
    // same id.
    const int64_t value = ((hash & 0x3FFFFFFFFFFLL) << 6) | (int64_t(index) & 0x3F);
    return encodeRoadComponentFeaturePartID(kind, value, 0);
}

int64_t removeFlagOnRoadComponentFeaturePartID(int64_t partID)
{
    // Clearing bit 62 of a negative id such as -1 would turn it into another number.
    if (partID <= 0)
        return partID;
    return partID & ~RoadComponentFeaturePartFlag;
}

} // namespace kvon
