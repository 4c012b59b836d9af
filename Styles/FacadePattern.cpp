#include "FacadePattern.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <deque>
#include <optional>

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

// The tokens after the last "(" while a pattern is parsed. A mirror mark
// after ")" rewrites them (the ")" aside): symbols in reverse order, each
// with the operators that followed it; operators before the first symbol are
// not written, and the positions they leave at the end keep their tokens.
// Kept as runs (a symbol and its operators) in a deque read forwards or
// backwards, a rewrite is a turn of the reading direction: linear in the
// pattern however often the group is mirrored. Flags stay with positions:
// a rewrite toggles a range of them, noted at its ends and applied once.
class FacadePatternGroup {
public:
    explicit FacadePatternGroup(size_t first) : m_first(first) {}

    size_t size() const { return m_size; }

    void push(int32_t token)
    {
        ++m_size;
        if (token >= 0) {
            Run run{token, {}};
            if (m_backwards)
                m_runs.push_front(std::move(run));
            else
                m_runs.push_back(std::move(run));
        } else if (m_runs.empty()) {
            m_leading.push_back(token);
        } else {
            lastRun().operators.push_back(token);
        }
    }

    // The rewrite for a mirror mark whose last token is the ")"; toggles
    // go to `cuts` (a toggle of every position before an index).
    void mirror(std::vector<char>& cuts)
    {
        if (m_runs.empty())
            return; // no symbol: nothing is written
        lastRun().operators.pop_back(); // the ")" stays where it is
        const size_t written = m_size - 1 - m_leading.size();
        // What the leading operators leave unwritten: the last tokens.
        std::vector<int32_t> tail;
        if (!m_leading.empty()) {
            const size_t count = m_leading.size();
            for (size_t r = m_runs.size(); r-- > 0 && tail.size() < count;) {
                const Run& run = m_backwards ? m_runs[m_runs.size() - 1 - r] : m_runs[r];
                for (size_t o = run.operators.size(); o-- > 0 && tail.size() < count;)
                    tail.push_back(run.operators[o]);
                if (tail.size() < count)
                    tail.push_back(run.symbol);
            }
            for (size_t l = m_leading.size(); l-- > 0 && tail.size() < count;)
                tail.push_back(m_leading[l]);
            std::reverse(tail.begin(), tail.end());
        }
        m_backwards = !m_backwards;
        m_size -= m_leading.size() + 1;
        m_leading.clear();
        for (int32_t token : tail)
            push(token);
        push(FacadePattern::GroupClose);
        cuts[m_first] ^= 1;
        cuts[m_first + written] ^= 1;
    }

    void appendTo(std::vector<int32_t>& tokens) const
    {
        tokens.insert(tokens.end(), m_leading.begin(), m_leading.end());
        const auto append = [&](const Run& run) {
            tokens.push_back(run.symbol);
            tokens.insert(tokens.end(), run.operators.begin(), run.operators.end());
        };
        if (m_backwards)
            std::for_each(m_runs.rbegin(), m_runs.rend(), append);
        else
            std::for_each(m_runs.begin(), m_runs.end(), append);
    }

private:
    struct Run {
        int32_t symbol;
        std::vector<int32_t> operators;
    };

    Run& lastRun() { return m_backwards ? m_runs.front() : m_runs.back(); }

    size_t m_first; // the position of its first token in the pattern
    size_t m_size = 0;
    std::vector<int32_t> m_leading;
    std::deque<Run> m_runs;
    bool m_backwards = false;
};

} // namespace

FacadePattern FacadePattern::ParsePatternString(const std::wstring& pattern, const std::map<std::wstring, int>& symbols,
                                                std::wstring* error)
{
    FacadePattern out;
    std::wstring errors;
    std::wstring pending;
    // The tokens before the last "(" are final; those after it are in `group`.
    std::optional<FacadePatternGroup> group;
    std::vector<char> cuts(1, 0);
    int32_t last = GroupOpen; // the last token; "(" stands for none yet
    bool anyToken = false;
    const auto push = [&](int32_t token) {
        anyToken = true;
        last = token;
        out.mirrorFlags.push_back(false);
        cuts.push_back(0);
        if (token == GroupOpen) {
            if (group)
                group->appendTo(out.tokens);
            out.tokens.push_back(token);
            group.emplace(out.mirrorFlags.size());
        } else if (group) {
            group->push(token);
        } else {
            out.tokens.push_back(token);
        }
    };
    const auto flush = [&]() {
        if (pending.empty())
            return;
        const auto found = symbols.find(pending);
        if (found == symbols.end())
            errors += L"invalid string symbol: " + pending + L"\n";
        else
            push(found->second);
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
            push(op);
        } else if (mirror) {
            if (anyToken && last >= 0) {
                const size_t back = out.mirrorFlags.size() - 1;
                out.mirrorFlags[back] = !out.mirrorFlags[back];
            } else if (!anyToken || last != GroupClose) {
                errors += L"could not parse pattern: '~' must follow a ')' or a non-operator symbol\n";
            } else if (!group) {
                errors += L"could not parse pattern: right parenthesis without left one.\n";
            } else {
                group->mirror(cuts);
            }
        }
    }
    flush();
    if (group)
        group->appendTo(out.tokens);
    // Each cut toggles the flags of the positions before it.
    bool toggle = false;
    for (size_t i = out.mirrorFlags.size(); i-- > 0;) {
        toggle = toggle != (cuts[i + 1] != 0);
        if (toggle)
            out.mirrorFlags[i] = !out.mirrorFlags[i];
    }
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
