#include "FacadePattern.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

namespace {

bool facadePatternIsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

int32_t facadePatternOperator(wchar_t c)
{
    switch (c) {
    case L'(':
        return FacadePattern::GroupOpen;
    case L')':
        return FacadePattern::GroupClose;
    case L'*':
        return FacadePattern::Repeat;
    case L'+':
        return FacadePattern::RepeatOnce;
    case L'?':
        return FacadePattern::Optional;
    case L'!':
        return FacadePattern::NoDefault;
    default:
        return 0;
    }
}

// Mirrors the group that ends at the last token: its symbols in reverse
// order, each with the operators that followed it; the flags of the written
// positions are toggled in place.
bool facadePatternMirrorGroup(std::vector<int32_t>& tokens, std::vector<bool>& flags)
{
    const int close = int(tokens.size()) - 1;
    int open = close - 1;
    while (open >= 0 && tokens[size_t(open)] != FacadePattern::GroupOpen)
        --open;
    if (open < 0)
        return false;
    std::vector<std::vector<int32_t>> runs;
    for (int i = open + 1; i < close; ++i) {
        const int32_t token = tokens[size_t(i)];
        if (token >= 0)
            runs.push_back({token});
        else if (!runs.empty())
            runs.back().push_back(token);
    }
    size_t at = size_t(open) + 1;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        for (int32_t token : *run) {
            tokens[at] = token;
            flags[at] = !flags[at];
            ++at;
        }
    return true;
}

} // namespace

FacadePattern FacadePattern::ParsePatternString(const std::wstring& pattern, const std::map<std::wstring, int>& symbols,
                                                std::wstring* error)
{
    FacadePattern out;
    std::wstring errors;
    std::wstring pending;
    const auto flush = [&]() {
        if (pending.empty())
            return;
        const auto found = symbols.find(pending);
        if (found == symbols.end()) {
            errors += L"invalid string symbol: " + pending + L"\n";
        } else {
            out.tokens.push_back(found->second);
            out.mirrorFlags.push_back(false);
        }
        pending.clear();
    };
    for (wchar_t c : pattern) {
        if (facadePatternIsSpace(c))
            continue;
        const int32_t op = facadePatternOperator(c);
        const bool mirror = c == L'^' || c == L'~';
        if (!op && !mirror && c != L',') {
            pending += c;
            continue;
        }
        flush();
        if (op) {
            out.tokens.push_back(op);
            out.mirrorFlags.push_back(false);
        } else if (mirror) {
            const int32_t last = out.tokens.empty() ? GroupOpen : out.tokens.back();
            if (last >= 0) {
                out.mirrorFlags.back() = !out.mirrorFlags.back();
            } else if (last != GroupClose) {
                errors += L"could not parse pattern: '~' must follow a ')' or a non-operator symbol\n";
            } else if (!facadePatternMirrorGroup(out.tokens, out.mirrorFlags)) {
                errors += L"could not parse pattern: right parenthesis without left one.\n";
            }
        }
    }
    flush();
    if (error)
        *error = errors;
    InsertDefaultOperator(out);
    return out;
}

void FacadePattern::InsertDefaultOperator(FacadePattern& pattern)
{
    std::vector<int32_t> tokens;
    std::vector<bool> flags;
    bool inGroup = false;
    const size_t count = pattern.tokens.size();
    for (size_t i = 0; i < count; ++i) {
        const int32_t token = pattern.tokens[i];
        if (token == NoDefault)
            continue;
        tokens.push_back(token);
        flags.push_back(pattern.mirrorFlags[i]);
        if (token == GroupOpen)
            inGroup = true;
        else if (token == GroupClose)
            inGroup = false;
        if ((token >= 0 && !inGroup) || token == GroupClose) {
            // An explicit operator after it (but not a new group) stands instead.
            const bool suppressed = i + 1 < count && pattern.tokens[i + 1] < 0 && pattern.tokens[i + 1] != GroupOpen;
            if (!suppressed) {
                tokens.push_back(Optional);
                flags.push_back(false);
            }
        }
    }
    pattern.tokens.swap(tokens);
    pattern.mirrorFlags.swap(flags);
}

int32_t& FacadePattern::operator[](int index)
{
    if (index < 0 || index >= size()) {
        KVON_LOG(Log::Error, "index out of range");
        m_spare = 0;
        return m_spare;
    }
    return tokens[size_t(index)];
}

int32_t FacadePattern::operator[](int index) const
{
    if (index < 0 || index >= size()) {
        KVON_LOG(Log::Error, "index out of range");
        return 0;
    }
    return tokens[size_t(index)];
}

bool FacadePattern::mirrorFlag(int index) const
{
    if (index < 0 || index >= int(mirrorFlags.size())) {
        KVON_LOG(Log::Error, "invalid index");
        return false;
    }
    return mirrorFlags[size_t(index)];
}

} // namespace kvon
