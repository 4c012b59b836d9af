#include <UIPlatform/Automation/ConditionParser.h>

#include <Oriv_Platform/Files/HexDigit.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kvon::ui::selector {

namespace {

enum class ParserTok {
    End, String, Hash, DollarEq, LParen, RParen, LBracket, RBracket, Comma, Greater, Equal,
    StarEq, Star, CaretEq, Has, Not, Null, True, False, Integer, Float, Identifier, Error
};

struct ParserToken {
    ParserTok kind = ParserTok::End;
    std::string text; // identifier, hash word (after '#'), string value
    Dom value;        // literals
};

// The parser keeps at most this many entries (the start entry included), as
// the grammar's shift-reduce form would; deeper nesting is refused.
constexpr int kParserMaxDepth = 100;

bool parserIsWord(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool parserIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void parserAppendUtf8(std::string& out, unsigned unit)
{
    // One UTF-16 unit on its own: a lone surrogate keeps its 3-byte form.
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

class ParserScanner {
public:
    explicit ParserScanner(const char* text) : m_p(text) {}

    ParserToken next()
    {
        ParserToken t;
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')
            ++m_p;
        const char c = *m_p;
        auto single = [&](ParserTok kind) {
            ++m_p;
            t.kind = kind;
            return t;
        };
        switch (c) {
        case '\0':
            t.kind = ParserTok::End;
            return t;
        case '(': return single(ParserTok::LParen);
        case ')': return single(ParserTok::RParen);
        case '[': return single(ParserTok::LBracket);
        case ']': return single(ParserTok::RBracket);
        case ',': return single(ParserTok::Comma);
        case '>': return single(ParserTok::Greater);
        case '=': return single(ParserTok::Equal);
        case '*':
            if (m_p[1] == '=') {
                m_p += 2;
                t.kind = ParserTok::StarEq;
                return t;
            }
            return single(ParserTok::Star);
        case '^':
            if (m_p[1] == '=') {
                m_p += 2;
                t.kind = ParserTok::CaretEq;
                return t;
            }
            return error(t);
        case '$':
            if (m_p[1] == '=') {
                m_p += 2;
                t.kind = ParserTok::DollarEq;
                return t;
            }
            if (parserIsWord(m_p[1]))
                return identifier(t);
            return error(t);
        case '#': {
            const char* s = ++m_p;
            while (parserIsWord(*m_p))
                ++m_p;
            if (m_p == s)
                return error(t);
            t.kind = ParserTok::Hash;
            t.text.assign(s, m_p);
            return t;
        }
        case ':':
            if (std::strncmp(m_p, ":has", 4) == 0 && !parserIsWord(m_p[4])) {
                m_p += 4;
                t.kind = ParserTok::Has;
                return t;
            }
            if (std::strncmp(m_p, ":not", 4) == 0 && !parserIsWord(m_p[4])) {
                m_p += 4;
                t.kind = ParserTok::Not;
                return t;
            }
            return error(t);
        case '\'':
        case '"':
            return quoted(t);
        default:
            break;
        }
        if (c == '-' || parserIsDigit(c))
            return number(t);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
            return identifier(t);
        return error(t);
    }

private:
    ParserToken error(ParserToken& t)
    {
        t.kind = ParserTok::Error;
        return t;
    }

    ParserToken identifier(ParserToken& t)
    {
        const char* s = m_p++;
        while (parserIsWord(*m_p) && !(*m_p == '$' && m_p[1] == '='))
            ++m_p;
        t.text.assign(s, m_p);
        // A keyword only when no word character follows it directly.
        const char* keywords[] = {"null", "true", "false"};
        for (const char* k : keywords) {
            const size_t n = std::strlen(k);
            if (std::strncmp(s, k, n) == 0 && !parserIsWord(s[n]) && t.text.size() == n) {
                t.kind = k[0] == 'n' ? ParserTok::Null : (k[0] == 't' ? ParserTok::True : ParserTok::False);
                t.value = k[0] == 'n' ? Dom() : Dom(k[0] == 't');
                return t;
            }
        }
        t.kind = ParserTok::Identifier;
        return t;
    }

    ParserToken number(ParserToken& t)
    {
        const char* s = m_p;
        if (*m_p == '-')
            ++m_p;
        if (!parserIsDigit(*m_p))
            return error(t);
        while (parserIsDigit(*m_p))
            ++m_p;
        bool isFloat = false;
        if (*m_p == '.') {
            isFloat = true;
            ++m_p;
            while (parserIsDigit(*m_p))
                ++m_p;
        }
        if (*m_p == 'e') {
            isFloat = true;
            ++m_p;
            if (*m_p == '-')
                ++m_p;
            if (!parserIsDigit(*m_p))
                return error(t);
            while (parserIsDigit(*m_p))
                ++m_p;
        }
        const std::string text(s, m_p);
        if (isFloat) {
            t.kind = ParserTok::Float;
            t.value = Dom(StringUtils::String2Double(text, 0.0));
        } else {
            t.kind = ParserTok::Integer;
            t.value = Dom(static_cast<long long>(StringUtils::String2Int(text, 0)));
        }
        return t;
    }

    ParserToken quoted(ParserToken& t)
    {
        const char quote = *m_p++;
        std::string value;
        for (;;) {
            const char c = *m_p;
            if (c == '\0')
                return error(t);
            ++m_p;
            if (c == quote)
                break;
            if (c != '\\') {
                value += c;
                continue;
            }
            const char e = *m_p;
            if (e == '\0')
                return error(t);
            ++m_p;
            switch (e) {
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case 'u': {
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = StringUtils::HexDigit(m_p[i]);
                    if (h < 0)
                        return error(t);
                    unit = unit * 16 + static_cast<unsigned>(h);
                }
                m_p += 4;
                parserAppendUtf8(value, unit);
                break;
            }
            default: value += e; break;
            }
        }
        t.kind = ParserTok::String;
        t.text = value;
        t.value = Dom(value);
        return t;
    }

    const char* m_p;
};

bool parserStartsSimple(ParserTok k)
{
    return k == ParserTok::Star || k == ParserTok::Identifier || k == ParserTok::Hash || k == ParserTok::LBracket ||
           k == ParserTok::Has || k == ParserTok::Not || k == ParserTok::LParen;
}

bool parserIsValue(ParserTok k)
{
    return k == ParserTok::Null || k == ParserTok::True || k == ParserTok::False || k == ParserTok::Integer ||
           k == ParserTok::Float || k == ParserTok::String;
}

// Recursive descent that keeps the lenient recovery of a shift-reduce parser:
// a token that fits nowhere is dropped (after the reductions it forces), the
// end of text in the middle of a selector fails, and `m_depth` counts the
// entries such a parser would hold so that deep nesting is refused alike.
class SelectorParser {
public:
    explicit SelectorParser(std::vector<ParserToken> tokens) : m_tokens(std::move(tokens)) {}

    std::unique_ptr<Condition> run()
    {
        for (;;) {
            m_depth = 1;
            m_restart = false;
            m_failed = false;
            std::unique_ptr<Condition> result = level(true);
            if (m_restart)
                continue;
            if (m_failed)
                return nullptr;
            return result;
        }
    }

private:
    const ParserToken& peek() const { return m_tokens[m_pos]; }
    bool stopped() const { return m_restart || m_failed; }

    void drop() { ++m_pos; }

    // Shifts the current token; a shift beyond the limit empties the stack,
    // drops the token and starts over.
    bool shift()
    {
        if (m_depth >= kParserMaxDepth) {
            m_restart = true;
            ++m_pos;
            return false;
        }
        ++m_depth;
        ++m_pos;
        return true;
    }

    void reduce(int length) { m_depth -= length - 1; }

    // Waits for a token of `kind`, dropping others; the end fails.
    bool expect(ParserTok kind)
    {
        for (;;) {
            const ParserTok k = peek().kind;
            if (k == kind)
                return shift();
            if (k == ParserTok::End) {
                m_failed = true;
                return false;
            }
            drop();
        }
    }

    // One selector: at the top it ends at the end of text, inside
    // parentheses before the ")" (left for the caller).
    std::unique_ptr<Condition> level(bool top)
    {
        std::unique_ptr<Condition> pendingOr; // "selector ," on the stack
        std::unique_ptr<Condition> current;   // a complete selector on top
        std::unique_ptr<Condition> pendingGreater; // "selector >" on the stack
        for (;;) {
            const ParserTok k = peek().kind;
            if (!current) {
                if (parserStartsSimple(k)) {
                    std::unique_ptr<Condition> operand = compound();
                    if (stopped())
                        return nullptr;
                    current = std::move(operand);
                    if (pendingGreater) {
                        // "selector > selector" reduces on any next token.
                        current = std::make_unique<DescendantOfCondition>(std::move(pendingGreater), std::move(current));
                        reduce(3);
                    }
                    continue;
                }
                if (k == ParserTok::End) {
                    m_failed = true;
                    return nullptr;
                }
                drop();
                continue;
            }
            if (k == ParserTok::Greater) {
                if (!shift())
                    return nullptr;
                pendingGreater = std::move(current);
                continue;
            }
            if (pendingOr) {
                reduce(3);
                current = joinOr(std::move(pendingOr), std::move(current));
            }
            if (k == ParserTok::Comma) {
                if (!shift())
                    return nullptr;
                pendingOr = std::move(current);
                continue;
            }
            if (top ? k == ParserTok::End : k == ParserTok::RParen)
                return current;
            if (k == ParserTok::End) {
                m_failed = true;
                return nullptr;
            }
            drop();
        }
    }

    static std::unique_ptr<Condition> joinOr(std::unique_ptr<Condition> left, std::unique_ptr<Condition> right)
    {
        if (auto* existing = dynamic_cast<OrCondition*>(left.get())) {
            existing->push_back(std::move(right));
            return left;
        }
        auto result = std::make_unique<OrCondition>();
        result->push_back(std::move(left));
        result->push_back(std::move(right));
        return result;
    }

    std::unique_ptr<Condition> compound()
    {
        std::unique_ptr<Condition> first = simple();
        if (stopped() || !parserStartsSimple(peek().kind))
            return first;
        auto all = std::make_unique<AndCondition>();
        all->push_back(std::move(first));
        while (parserStartsSimple(peek().kind)) {
            std::unique_ptr<Condition> next = simple();
            if (stopped())
                return nullptr;
            all->push_back(std::move(next));
            reduce(2);
        }
        return all;
    }

    std::unique_ptr<Condition> simple()
    {
        const ParserToken token = peek();
        switch (token.kind) {
        case ParserTok::Star:
            if (!shift())
                return nullptr;
            return std::make_unique<AnyCondition>();
        case ParserTok::Identifier:
            if (!shift())
                return nullptr;
            return std::make_unique<AttributeValueEqualCondition>("name", Dom(token.text));
        case ParserTok::Hash:
            if (!shift())
                return nullptr;
            return std::make_unique<AttributeValueEqualCondition>("type", Dom(token.text));
        case ParserTok::LBracket:
            return attribute();
        case ParserTok::Has:
        case ParserTok::Not: {
            if (!shift() || !expect(ParserTok::LParen))
                return nullptr;
            std::unique_ptr<Condition> inner = nested();
            if (!inner)
                return nullptr;
            reduce(4);
            if (token.kind == ParserTok::Has)
                return std::make_unique<HasDescendantsCondition>(std::move(inner));
            return std::make_unique<NotCondition>(std::move(inner));
        }
        case ParserTok::LParen: {
            if (!shift())
                return nullptr;
            std::unique_ptr<Condition> inner = nested();
            if (!inner)
                return nullptr;
            reduce(3);
            return inner;
        }
        default:
            return nullptr;
        }
    }

    // A selector inside parentheses and its ")".
    std::unique_ptr<Condition> nested()
    {
        std::unique_ptr<Condition> inner = level(false);
        if (stopped() || !shift())
            return nullptr;
        return inner;
    }

    std::unique_ptr<Condition> attribute()
    {
        if (!shift() || !expect(ParserTok::Identifier))
            return nullptr;
        const std::string name = m_tokens[m_pos - 1].text;
        for (;;) {
            const ParserTok k = peek().kind;
            if (k == ParserTok::RBracket) {
                if (!shift())
                    return nullptr;
                reduce(3);
                return std::make_unique<HasAttributeCondition>(name);
            }
            if (k == ParserTok::Equal || k == ParserTok::CaretEq || k == ParserTok::DollarEq || k == ParserTok::StarEq)
                break;
            if (k == ParserTok::End) {
                m_failed = true;
                return nullptr;
            }
            drop();
        }
        const ParserTok op = peek().kind;
        if (!shift())
            return nullptr;
        ParserToken operand;
        for (;;) {
            const ParserTok k = peek().kind;
            if (parserIsValue(k) || k == ParserTok::Identifier) {
                operand = peek();
                if (!shift())
                    return nullptr;
                break;
            }
            if (k == ParserTok::End) {
                m_failed = true;
                return nullptr;
            }
            drop();
        }
        if (!expect(ParserTok::RBracket))
            return nullptr;
        reduce(5);
        const bool isIdentifier = operand.kind == ParserTok::Identifier;
        const Dom value = isIdentifier ? Dom(operand.text) : operand.value;
        const std::string pattern = isIdentifier ? operand.text : value.asString(std::string());
        switch (op) {
        case ParserTok::Equal: return std::make_unique<AttributeValueEqualCondition>(name, value);
        case ParserTok::CaretEq: return std::make_unique<AttributeValueStartsWithCondition>(name, pattern);
        case ParserTok::DollarEq: return std::make_unique<AttributeValueEndsWithCondition>(name, pattern);
        default: return std::make_unique<AttributeValueContainsCondition>(name, pattern);
        }
    }

    std::vector<ParserToken> m_tokens;
    size_t m_pos = 0;
    int m_depth = 1;
    bool m_restart = false;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<Condition> ConditionParser::parse(const char* text)
{
    // Selectors fail quietly: the caller sees null and nothing is logged.
    if (!text)
        return nullptr;
    ParserScanner scanner(text);
    std::vector<ParserToken> tokens;
    for (;;) {
        ParserToken t = scanner.next();
        if (t.kind == ParserTok::Error)
            return nullptr;
        const bool end = t.kind == ParserTok::End;
        tokens.push_back(std::move(t));
        if (end)
            break;
    }
    SelectorParser parser(std::move(tokens));
    return parser.run();
}

std::unique_ptr<Condition> ConditionParser::parse(const std::string& text)
{
    return parse(text.c_str());
}

} // namespace kvon::ui::selector
