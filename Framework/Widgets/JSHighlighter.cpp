#include "JSHighlighter.h"

#include <QPalette>

namespace {

enum class JSHighlighterState { Start, Number, Identifier, String, Comment, RegExp };

// Block state of a line that ends inside a block comment.
constexpr int JSHighlighterInComment = 4;

} // namespace

JSHighlighter::JSHighlighter(QTextDocument* document, const QPalette& palette)
    : QSyntaxHighlighter(document)
{
    m_colors[JSEdit::Normal] = palette.color(QPalette::Text);
    m_colors[JSEdit::Comment] = palette.color(QPalette::Disabled, QPalette::Text);
    m_colors[JSEdit::Number] = QColor(QStringLiteral("#009000"));
    m_colors[JSEdit::String] = QColor(QStringLiteral("#A00000"));
    m_colors[JSEdit::Operator] = QColor(QStringLiteral("#806000"));
    m_colors[JSEdit::Reserved] = QColor(QStringLiteral("#0000A0"));
    m_colors[JSEdit::Keyword] = QColor(QStringLiteral("#0080D0"));
    m_colors[JSEdit::BuiltIn] = QColor(QStringLiteral("#00A0A0"));
    m_colors[JSEdit::CurrentLine] = palette.color(QPalette::AlternateBase);
}

const QSet<QString>& JSHighlighter::keywords()
{
    static const QSet<QString> words{
        "break", "case", "catch", "continue", "default", "delete", "do", "else", "finally", "for",
        "function", "if", "in", "instanceof", "new", "return", "switch", "this", "throw", "try",
        "typeof", "var", "void", "while", "with", "true", "false", "null",
    };
    return words;
}

const QSet<QString>& JSHighlighter::builtInNames()
{
    static const QSet<QString> words{
        // Object
        "Object", "prototype", "create", "defineProperty", "defineProperties", "getOwnPropertyDescriptor",
        "keys", "getOwnPropertyNames", "constructor", "__parent__", "__proto__", "__defineGetter__",
        "__defineSetter__", "eval", "hasOwnProperty", "isPrototypeOf", "__lookupGetter__",
        "__lookupSetter__", "__noSuchMethod__", "propertyIsEnumerable", "toSource", "toLocaleString",
        "toString", "unwatch", "valueOf", "watch",
        // Function
        "Function", "arguments", "arity", "caller", "length", "name", "apply", "bind", "call",
        // String
        "String", "fromCharCode", "charAt", "charCodeAt", "concat", "indexOf", "lastIndexOf",
        "localCompare", "match", "quote", "replace", "search", "slice", "split", "substr", "substring",
        "toLocaleLowerCase", "toLocaleUpperCase", "toLowerCase", "toUpperCase", "trim", "trimLeft",
        "trimRight",
        // Array
        "Array", "isArray", "index", "input", "pop", "push", "reverse", "shift", "sort", "splice",
        "unshift", "join", "filter", "forEach", "every", "map", "some", "reduce", "reduceRight",
        // RegExp
        "RegExp", "global", "ignoreCase", "lastIndex", "multiline", "source", "exec", "test",
        // JSON and the global functions
        "JSON", "parse", "stringify", "decodeURI", "decodeURIComponent", "encodeURI",
        "encodeURIComponent", "isFinite", "isNaN", "parseFloat", "parseInt", "Infinity", "Math", "NaN",
        "undefined",
        // browser objects
        "document", "window", "navigator", "userAgent",
    };
    return words;
}

void JSHighlighter::setKnownIds(const QSet<QString>& ids)
{
    m_knownIds = ids;
}

void JSHighlighter::setColor(JSEdit::ColorComponent component, const QColor& color)
{
    m_colors[component] = color;
}

QColor JSHighlighter::color(JSEdit::ColorComponent component) const
{
    return m_colors.value(component);
}

void JSHighlighter::colorIdentifier(const QString& text, int start, int end)
{
    const QString token = text.mid(start, end - start).trimmed();
    if (keywords().contains(token))
        setFormat(start, end - start, m_colors[JSEdit::Keyword]);
    else if (builtInNames().contains(token) || m_knownIds.contains(token))
        setFormat(start, end - start, m_colors[JSEdit::BuiltIn]);
}

void JSHighlighter::highlightBlock(const QString& text)
{
    static const QString brackets = QStringLiteral("(){}[]");
    const int length = text.length();
    JSHighlighterState state = previousBlockState() == JSHighlighterInComment ? JSHighlighterState::Comment : JSHighlighterState::Start;
    int start = 0;
    QChar closing;
    int i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < length ? text.at(i + 1) : QChar();
        switch (state) {
        case JSHighlighterState::Start:
            start = i;
            if (c.isSpace()) {
                ++i;
            } else if (c.isDigit()) {
                state = JSHighlighterState::Number;
                ++i;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                state = JSHighlighterState::Identifier;
                ++i;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                state = JSHighlighterState::String;
                closing = c;
                ++i;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = JSHighlighterState::Comment;
                i += 2;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                setFormat(i, length - i, m_colors[JSEdit::Comment]);
                i = length;
            } else if (c == QLatin1Char('/')) {
                // A division sign cannot be told from a regular expression
                // without parsing; both read as the start of a literal.
                state = JSHighlighterState::RegExp;
                closing = c;
                ++i;
            } else {
                if (!brackets.contains(c))
                    setFormat(i, 1, m_colors[JSEdit::Operator]);
                ++i;
            }
            break;
        case JSHighlighterState::Number:
            if (c.isDigit()) {
                ++i;
            } else {
                setFormat(start, i - start, m_colors[JSEdit::Number]);
                state = JSHighlighterState::Start;
            }
            break;
        case JSHighlighterState::Identifier:
            if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
                ++i;
            } else {
                colorIdentifier(text, start, i);
                state = JSHighlighterState::Start;
            }
            break;
        case JSHighlighterState::String:
        case JSHighlighterState::RegExp:
            if (c == closing && text.at(i - 1) != QLatin1Char('\\')) {
                setFormat(start, i - start + 1, m_colors[JSEdit::String]);
                state = JSHighlighterState::Start;
            }
            ++i;
            break;
        case JSHighlighterState::Comment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                setFormat(start, i + 2 - start, m_colors[JSEdit::Comment]);
                state = JSHighlighterState::Start;
                i += 2;
            } else {
                ++i;
            }
            break;
        }
    }

    // The line's end closes a number or a word as any other character would;
    // a string or literal left open stays uncoloured.
    if (state == JSHighlighterState::Number)
        setFormat(start, length - start, m_colors[JSEdit::Number]);
    else if (state == JSHighlighterState::Identifier)
        colorIdentifier(text, start, length);

    if (state == JSHighlighterState::Comment) {
        setFormat(start, length - start, m_colors[JSEdit::Comment]);
        setCurrentBlockState(JSHighlighterInComment);
    } else {
        setCurrentBlockState(-1);
    }
}
