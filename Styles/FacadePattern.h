#pragma once

// A facade pattern text parsed into tokens: symbol indexes (0 and up) and
// operators, with one mirror flag per token. Floor patterns run over the
// cells of a theme, vertical patterns over the floor arrangements.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon {

class FacadePattern {
public:
    enum Token : int32_t {
        GroupOpen = -1,   // "("
        GroupClose = -2,  // ")"
        Repeat = -3,      // "*"
        RepeatOnce = -4,  // "+"
        Optional = -5,    // "?", also the default operator
        NoDefault = -6,   // "!", removed after parsing
    };

    // Errors (one line each) go to *error when it is given; they never stop
    // the parse, the pattern keeps the tokens that could be formed.
    static FacadePattern ParsePatternString(const std::wstring& pattern, const std::map<std::wstring, int>& symbols,
                                            std::wstring* error);

    int size() const { return int(tokens.size()); }
    bool isValid() const { return size() > 0; }

    // Indexes run from 0 to size() - 1; outside that range the error is
    // logged and a harmless value given (0, false, or a spare slot).
    int32_t& operator[](int index);
    int32_t operator[](int index) const;
    bool mirrorFlag(int index) const;

    std::vector<int32_t> tokens;
    std::vector<bool> mirrorFlags;

private:
    static void InsertDefaultOperator(FacadePattern& pattern);

    int32_t m_spare = 0;
};

} // namespace kvon
