#include "AnalysisFileName.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>

namespace kvon::BridgeAnalysis {

void makeFileNameSafe(std::wstring& name)
{
    static const std::wstring unsafe = L"~#^*?:\"<>|/\\";
    std::replace_if(name.begin(), name.end(), [](wchar_t c) { return unsafe.find(c) != std::wstring::npos; },
                    L'_');

    static const wchar_t* const reserved[] = {
        L"CON.", L"PRN.", L"AUX.", L"NUL.", L"COM1.", L"COM2.", L"COM3.", L"COM4.", L"COM5.", L"COM6.", L"COM7.",
        L"COM8.", L"COM9.", L"LPT1.", L"LPT2.", L"LPT3.", L"LPT4.", L"LPT5.", L"LPT6.", L"LPT7.", L"LPT8.", L"LPT9."};
    const std::wstring upper = StringUtils::ToUpperCase(name);
    for (const wchar_t* device : reserved) {
        if (StringUtils::StartsWith(upper, device, true)) {
            name.insert(name.begin(), L'_');
            return;
        }
    }
}

bool isPrintableAscii(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace kvon::BridgeAnalysis
