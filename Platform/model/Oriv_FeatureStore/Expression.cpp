#include <Oriv_FeatureStore/Expression.h>

#include <Oriv_FeatureStore/TableDef.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <cwctype>

namespace fdo {

struct Expression::Node {
    enum Type { Compare, In, IsNull, Like, And, Or, Not, False };
    Type type = False;
    std::wstring column;
    ComparisonOp op = Op_Equal;
    Value value;
    std::vector<Value> list;
    bool negate = false; // NOT IN, IS NOT NULL, NOT LIKE
    std::shared_ptr<const Node> a, b;
};

using ExprNode = Expression::Node;
using ExprNodePtr = std::shared_ptr<const Expression::Node>;

Expression::Expression() = default;

Expression::Expression(std::shared_ptr<const Node> node, bool valid)
    : m_node(std::move(node)), m_valid(valid)
{
}

bool Expression::IsEmpty() const
{
    return m_valid && !m_node;
}

bool Expression::IsValid() const
{
    return m_valid;
}

Expression Expression::None()
{
    return Expression(std::make_shared<Node>());
}

Expression Expression::CreateInFilter(const std::wstring& column, const std::vector<int64_t>& values)
{
    std::vector<Value> list;
    list.reserve(values.size());
    for (int64_t v : values)
        list.emplace_back(static_cast<long long>(v));
    return CreateInFilter(column, list);
}

Expression Expression::CreateInFilter(const std::wstring& column, const std::vector<Value>& values)
{
    auto n = std::make_shared<Node>();
    n->type = Node::In;
    n->column = column;
    n->list = values;
    return Expression(n);
}

Expression Expression::CreateValueFilter(const std::wstring& column, ComparisonOp op, const Value& value)
{
    auto n = std::make_shared<Node>();
    n->type = op == Op_Like ? Node::Like : Node::Compare;
    n->column = column;
    n->op = op;
    n->value = value;
    return Expression(n);
}

Expression Expression::CreateNullFilter(const std::wstring& column, bool isNull)
{
    auto n = std::make_shared<Node>();
    n->type = Node::IsNull;
    n->column = column;
    n->negate = !isNull;
    return Expression(n);
}

Expression Expression::And(const Expression& a, const Expression& b)
{
    if (!a.m_valid || !b.m_valid)
        return Expression(nullptr, false);
    if (!a.m_node)
        return b;
    if (!b.m_node)
        return a;
    auto n = std::make_shared<Node>();
    n->type = Node::And;
    n->a = a.m_node;
    n->b = b.m_node;
    return Expression(n);
}

Expression Expression::Or(const Expression& a, const Expression& b)
{
    if (!a.m_valid || !b.m_valid)
        return Expression(nullptr, false);
    if (!a.m_node || !b.m_node)
        return Expression(); // one side takes every row
    auto n = std::make_shared<Node>();
    n->type = Node::Or;
    n->a = a.m_node;
    n->b = b.m_node;
    return Expression(n);
}

Expression Expression::Not(const Expression& a)
{
    if (!a.m_valid)
        return Expression(nullptr, false);
    if (!a.m_node)
        return None();
    auto n = std::make_shared<Node>();
    n->type = Node::Not;
    n->a = a.m_node;
    return Expression(n);
}

// ---------------------------------------------------------------------------
// Quoting

std::string Expression::QuoteIdentifier(const std::wstring& name)
{
    return QuoteIdentifier(QString::fromStdWString(name).toStdString());
}

std::string Expression::QuoteIdentifier(const std::string& utf8Name)
{
    std::string out;
    out.reserve(utf8Name.size() + 2);
    out += '"';
    for (char c : utf8Name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// ---------------------------------------------------------------------------
// Parsing

namespace {

struct ExprToken {
    enum Kind { End, Ident, QuotedIdent, String, Number, Blob, Op, LParen, RParen, Comma };
    Kind kind = End;
    std::wstring text; // identifier / string contents / number text / operator
    size_t pos = 0;
};

class ExprParser {
public:
    ExprParser(const std::wstring& text, const TableDef* def) : m_text(text), m_def(def) {}

    ExprNodePtr parse(std::wstring& error)
    {
        if (!tokenize(error))
            return nullptr;
        ExprNodePtr n = parseOr(error);
        if (!n)
            return nullptr;
        if (peek().kind != ExprToken::End) {
            error = L"Unexpected text at position " + std::to_wstring(peek().pos);
            return nullptr;
        }
        return n;
    }

private:
    // Reads quoted text from `start` up to the closing `quote` into t.text;
    // with `doubledEscapes` a doubled quote stands for one. `end` is left
    // after the closing quote.
    bool scanQuoted(size_t start, wchar_t quote, bool doubledEscapes, size_t& end, ExprToken& t,
                    std::wstring& error) const
    {
        const size_t n = m_text.size();
        size_t i = start;
        while (i < n) {
            if (m_text[i] == quote) {
                if (doubledEscapes && i + 1 < n && m_text[i + 1] == quote) {
                    t.text += quote;
                    i += 2;
                    continue;
                }
                end = i + 1;
                return true;
            }
            t.text += m_text[i++];
        }
        error = L"Unterminated quote at position " + std::to_wstring(t.pos);
        return false;
    }

    bool tokenize(std::wstring& error)
    {
        size_t i = 0;
        const size_t n = m_text.size();
        while (i < n) {
            const wchar_t c = m_text[i];
            if (std::iswspace(static_cast<wint_t>(c))) {
                ++i;
                continue;
            }
            ExprToken t;
            t.pos = i;
            if (c == L'(' || c == L')' || c == L',') {
                t.kind = c == L'(' ? ExprToken::LParen : c == L')' ? ExprToken::RParen : ExprToken::Comma;
                ++i;
            } else if (c == L'\'' || c == L'"') {
                t.kind = c == L'\'' ? ExprToken::String : ExprToken::QuotedIdent;
                if (!scanQuoted(i + 1, c, true, i, t, error))
                    return false;
            } else if ((c == L'x' || c == L'X') && i + 1 < n && m_text[i + 1] == L'\'') {
                t.kind = ExprToken::Blob;
                if (!scanQuoted(i + 2, L'\'', false, i, t, error))
                    return false;
            } else if (std::iswdigit(static_cast<wint_t>(c)) || c == L'.'
                       || ((c == L'-' || c == L'+') && i + 1 < n
                           && (std::iswdigit(static_cast<wint_t>(m_text[i + 1])) || m_text[i + 1] == L'.'))) {
                t.kind = ExprToken::Number;
                t.text += m_text[i++];
                while (i < n) {
                    const wchar_t d = m_text[i];
                    if (std::iswdigit(static_cast<wint_t>(d)) || d == L'.') {
                        t.text += d;
                        ++i;
                    } else if ((d == L'e' || d == L'E')) {
                        t.text += d;
                        ++i;
                        if (i < n && (m_text[i] == L'+' || m_text[i] == L'-'))
                            t.text += m_text[i++];
                    } else {
                        break;
                    }
                }
            } else if (std::iswalpha(static_cast<wint_t>(c)) || c == L'_') {
                t.kind = ExprToken::Ident;
                while (i < n && (std::iswalnum(static_cast<wint_t>(m_text[i])) || m_text[i] == L'_'))
                    t.text += m_text[i++];
            } else if (c == L'=' ) {
                t.kind = ExprToken::Op;
                t.text = L"=";
                ++i;
            } else if (c == L'<' || c == L'>' || c == L'!') {
                t.kind = ExprToken::Op;
                t.text = c;
                ++i;
                if (i < n && (m_text[i] == L'=' || (c == L'<' && m_text[i] == L'>')))
                    t.text += m_text[i++];
                if (t.text == L"!") {
                    error = L"Unexpected '!' at position " + std::to_wstring(t.pos);
                    return false;
                }
            } else {
                error = L"Unexpected character at position " + std::to_wstring(i);
                return false;
            }
            m_tokens.push_back(std::move(t));
        }
        ExprToken end;
        end.pos = n;
        m_tokens.push_back(end);
        return true;
    }

    const ExprToken& peek(size_t ahead = 0) const
    {
        return m_tokens[std::min(m_index + ahead, m_tokens.size() - 1)];
    }
    const ExprToken& next()
    {
        const ExprToken& t = peek();
        if (m_index < m_tokens.size() - 1)
            ++m_index;
        return t;
    }
    static bool isKeyword(const ExprToken& t, const wchar_t* word)
    {
        return t.kind == ExprToken::Ident
               && QString::fromStdWString(t.text).compare(QString::fromWCharArray(word), Qt::CaseInsensitive) == 0;
    }

    ExprNodePtr parseOr(std::wstring& error)
    {
        return parseChain(error, L"OR", ExprNode::Or, &ExprParser::parseAnd);
    }

    ExprNodePtr parseAnd(std::wstring& error)
    {
        return parseChain(error, L"AND", ExprNode::And, &ExprParser::parseUnary);
    }

    // A left-associative run of `operand (keyword operand)*`.
    ExprNodePtr parseChain(std::wstring& error, const wchar_t* keyword, ExprNode::Type type,
                           ExprNodePtr (ExprParser::*operand)(std::wstring&))
    {
        ExprNodePtr left = (this->*operand)(error);
        while (left && isKeyword(peek(), keyword)) {
            next();
            ExprNodePtr right = (this->*operand)(error);
            if (!right)
                return nullptr;
            auto n = std::make_shared<ExprNode>();
            n->type = type;
            n->a = left;
            n->b = right;
            left = n;
        }
        return left;
    }

    ExprNodePtr parseUnary(std::wstring& error)
    {
        if (++m_depth > 200) {
            error = L"Filter nested too deeply";
            return nullptr;
        }
        ExprNodePtr result;
        if (isKeyword(peek(), L"NOT")) {
            next();
            ExprNodePtr inner = parseUnary(error);
            if (inner) {
                auto n = std::make_shared<ExprNode>();
                n->type = ExprNode::Not;
                n->a = inner;
                result = n;
            }
        } else if (peek().kind == ExprToken::LParen) {
            next();
            result = parseOr(error);
            if (result && next().kind != ExprToken::RParen) {
                error = L"Missing ')'";
                result = nullptr;
            }
        } else {
            result = parseTest(error);
        }
        --m_depth;
        return result;
    }

    bool parseLiteral(Value& out, std::wstring& error)
    {
        const ExprToken& t = next();
        switch (t.kind) {
        case ExprToken::String:
            out = Value(t.text);
            return true;
        case ExprToken::Number: {
            const QString s = QString::fromStdWString(t.text);
            bool ok = false;
            const qlonglong n = s.toLongLong(&ok);
            if (ok) {
                out = Value(static_cast<long long>(n));
                return true;
            }
            const double d = s.toDouble(&ok);
            if (ok) {
                out = Value(d);
                return true;
            }
            break;
        }
        case ExprToken::Blob: {
            const QByteArray hex = QString::fromStdWString(t.text).toLatin1();
            const QByteArray bytes = QByteArray::fromHex(hex);
            if (bytes.toHex().compare(hex.toLower()) == 0) {
                out = Value(bytes);
                return true;
            }
            break;
        }
        case ExprToken::Ident:
            if (isKeyword(t, L"TRUE")) {
                out = Value(true);
                return true;
            }
            if (isKeyword(t, L"FALSE")) {
                out = Value(false);
                return true;
            }
            if (isKeyword(t, L"NULL")) {
                out = Value::Null();
                return true;
            }
            break;
        default:
            break;
        }
        error = L"Expected a value at position " + std::to_wstring(t.pos);
        return false;
    }

    ExprNodePtr parseTest(std::wstring& error)
    {
        const ExprToken& col = next();
        if (col.kind != ExprToken::Ident && col.kind != ExprToken::QuotedIdent) {
            error = L"Expected a column name at position " + std::to_wstring(col.pos);
            return nullptr;
        }
        if (m_def && m_def->IndexOf(col.text) < 0) {
            error = L"Unknown column " + col.text;
            return nullptr;
        }
        auto n = std::make_shared<ExprNode>();
        n->column = col.text;

        bool negate = false;
        if (isKeyword(peek(), L"NOT")) {
            next();
            negate = true;
            if (!isKeyword(peek(), L"IN") && !isKeyword(peek(), L"LIKE")) {
                error = L"Expected IN or LIKE after NOT at position " + std::to_wstring(peek().pos);
                return nullptr;
            }
        }
        const ExprToken& op = next();
        if (isKeyword(op, L"IN")) {
            n->type = ExprNode::In;
            n->negate = negate;
            if (next().kind != ExprToken::LParen) {
                error = L"Expected '(' after IN";
                return nullptr;
            }
            for (;;) {
                Value v;
                if (!parseLiteral(v, error))
                    return nullptr;
                n->list.push_back(v);
                const ExprToken& sep = next();
                if (sep.kind == ExprToken::RParen)
                    break;
                if (sep.kind != ExprToken::Comma) {
                    error = L"Expected ',' or ')' at position " + std::to_wstring(sep.pos);
                    return nullptr;
                }
            }
            return n;
        }
        if (isKeyword(op, L"LIKE")) {
            n->type = ExprNode::Like;
            n->op = Expression::Op_Like;
            n->negate = negate;
            if (!parseLiteral(n->value, error))
                return nullptr;
            return n;
        }
        if (isKeyword(op, L"IS")) {
            n->type = ExprNode::IsNull;
            if (isKeyword(peek(), L"NOT")) {
                next();
                n->negate = true;
            }
            if (!isKeyword(next(), L"NULL")) {
                error = L"Expected NULL after IS";
                return nullptr;
            }
            return n;
        }
        if (op.kind != ExprToken::Op) {
            error = L"Expected a comparison at position " + std::to_wstring(op.pos);
            return nullptr;
        }
        n->type = ExprNode::Compare;
        if (op.text == L"=")
            n->op = Expression::Op_Equal;
        else if (op.text == L"<>" || op.text == L"!=")
            n->op = Expression::Op_NotEqual;
        else if (op.text == L"<")
            n->op = Expression::Op_Less;
        else if (op.text == L"<=")
            n->op = Expression::Op_LessOrEqual;
        else if (op.text == L">")
            n->op = Expression::Op_Greater;
        else if (op.text == L">=")
            n->op = Expression::Op_GreaterOrEqual;
        else {
            error = L"Unknown operator " + op.text;
            return nullptr;
        }
        if (!parseLiteral(n->value, error))
            return nullptr;
        return n;
    }

    const std::wstring& m_text;
    const TableDef* m_def;
    std::vector<ExprToken> m_tokens;
    size_t m_index = 0;
    int m_depth = 0;
};

} // namespace

Expression Expression::FromFilterString(const std::wstring& text, const TableDef* def, std::wstring* error)
{
    if (error)
        error->clear();
    bool blank = true;
    for (wchar_t c : text)
        if (!std::iswspace(static_cast<wint_t>(c)))
            blank = false;
    if (blank)
        return Expression();
    std::wstring err;
    ExprParser parser(text, def);
    ExprNodePtr node = parser.parse(err);
    if (!node) {
        if (error)
            *error = err;
        return Expression(nullptr, false);
    }
    return Expression(node);
}

// ---------------------------------------------------------------------------
// Output

namespace {

const char* exprSqlOp(Expression::ComparisonOp op)
{
    switch (op) {
    case Expression::Op_Equal: return " = ";
    case Expression::Op_NotEqual: return " <> ";
    case Expression::Op_Less: return " < ";
    case Expression::Op_LessOrEqual: return " <= ";
    case Expression::Op_Greater: return " > ";
    case Expression::Op_GreaterOrEqual: return " >= ";
    case Expression::Op_Like: return " LIKE ";
    }
    return " = ";
}

std::wstring exprLiteralText(const Value& v)
{
    switch (v.GetKind()) {
    case Value::Kind_Empty:
    case Value::Kind_Null:
        return L"NULL";
    case Value::Kind_Bool:
        return v.AsBool() ? L"TRUE" : L"FALSE";
    case Value::Kind_Int64:
    case Value::Kind_Double:
        return v.AsString();
    case Value::Kind_Blob:
        return L"X'" + QString::fromLatin1(v.AsBlob().toHex()).toStdWString() + L"'";
    case Value::Kind_String:
    case Value::Kind_Utf8: {
        std::wstring out = L"'";
        for (wchar_t c : v.AsString()) {
            if (c == L'\'')
                out += L'\'';
            out += c;
        }
        return out + L"'";
    }
    }
    return L"NULL";
}

std::wstring exprColumnText(const std::wstring& name)
{
    std::wstring out = L"\"";
    for (wchar_t c : name) {
        if (c == L'"')
            out += L'"';
        out += c;
    }
    return out + L"\"";
}

void exprToText(const ExprNode& n, std::wstring& out)
{
    switch (n.type) {
    case ExprNode::False:
        out += L"(1 = 0)";
        return;
    case ExprNode::Compare:
        out += exprColumnText(n.column);
        out += QString::fromLatin1(exprSqlOp(n.op)).toStdWString();
        out += exprLiteralText(n.value);
        return;
    case ExprNode::Like:
        out += exprColumnText(n.column) + (n.negate ? L" NOT LIKE " : L" LIKE ") + exprLiteralText(n.value);
        return;
    case ExprNode::IsNull:
        out += exprColumnText(n.column) + (n.negate ? L" IS NOT NULL" : L" IS NULL");
        return;
    case ExprNode::In:
        if (n.list.empty()) {
            out += n.negate ? L"(1 = 1)" : L"(1 = 0)";
            return;
        }
        out += exprColumnText(n.column) + (n.negate ? L" NOT IN (" : L" IN (");
        for (size_t i = 0; i < n.list.size(); ++i) {
            if (i)
                out += L", ";
            out += exprLiteralText(n.list[i]);
        }
        out += L")";
        return;
    case ExprNode::And:
    case ExprNode::Or:
        out += L"(";
        exprToText(*n.a, out);
        out += n.type == ExprNode::And ? L" AND " : L" OR ";
        exprToText(*n.b, out);
        out += L")";
        return;
    case ExprNode::Not:
        out += L"NOT (";
        exprToText(*n.a, out);
        out += L")";
        return;
    }
}

// Lists longer than this are bound as one JSON array (no parameter limit).
constexpr size_t kExprMaxInlineList = 200;

bool exprToSql(const ExprNode& n, const TableDef* def, std::string& sql, std::vector<Value>& binds,
               std::wstring* error)
{
    auto column = [&](const std::wstring& name) -> bool {
        if (def && def->IndexOf(name) < 0) {
            if (error)
                *error = L"Unknown column " + name;
            return false;
        }
        sql += Expression::QuoteIdentifier(name);
        return true;
    };
    switch (n.type) {
    case ExprNode::False:
        sql += "0";
        return true;
    case ExprNode::Compare:
        if (!column(n.column))
            return false;
        if (n.value.IsNull() && (n.op == Expression::Op_Equal || n.op == Expression::Op_NotEqual)) {
            sql += n.op == Expression::Op_Equal ? " IS NULL" : " IS NOT NULL";
            return true;
        }
        sql += exprSqlOp(n.op);
        sql += '?';
        binds.push_back(n.value);
        return true;
    case ExprNode::Like:
        if (!column(n.column))
            return false;
        sql += n.negate ? " NOT LIKE ?" : " LIKE ?";
        binds.push_back(n.value);
        return true;
    case ExprNode::IsNull:
        if (!column(n.column))
            return false;
        sql += n.negate ? " IS NOT NULL" : " IS NULL";
        return true;
    case ExprNode::In: {
        if (n.list.empty()) {
            if (def && def->IndexOf(n.column) < 0) {
                if (error)
                    *error = L"Unknown column " + n.column;
                return false;
            }
            sql += n.negate ? "1" : "0";
            return true;
        }
        sql += '(';
        if (!column(n.column))
            return false;
        sql += n.negate ? " NOT IN (" : " IN (";
        if (n.list.size() <= kExprMaxInlineList) {
            for (size_t i = 0; i < n.list.size(); ++i) {
                sql += i ? ",?" : "?";
                binds.push_back(n.list[i]);
            }
            sql += "))";
        } else {
            QJsonArray arr;
            bool allInts = true;
            for (const Value& v : n.list)
                if (v.GetKind() != Value::Kind_Int64 && v.GetKind() != Value::Kind_Bool)
                    allInts = false;
            std::string json;
            if (allInts) {
                // Written by hand: QJsonValue would round int64 beyond 2^53.
                json = "[";
                for (size_t i = 0; i < n.list.size(); ++i) {
                    if (i)
                        json += ',';
                    json += std::to_string(n.list[i].AsInt64());
                }
                json += ']';
            } else {
                for (const Value& v : n.list) {
                    if (v.IsNull())
                        arr.append(QJsonValue());
                    else if (v.IsNumber())
                        arr.append(v.AsReal());
                    else
                        arr.append(QString::fromStdWString(v.AsString()));
                }
                json = QJsonDocument(arr).toJson(QJsonDocument::Compact).toStdString();
            }
            sql += "SELECT value FROM json_each(?)))";
            binds.emplace_back(json);
        }
        return true;
    }
    case ExprNode::And:
    case ExprNode::Or:
        sql += '(';
        if (!exprToSql(*n.a, def, sql, binds, error))
            return false;
        sql += n.type == ExprNode::And ? " AND " : " OR ";
        if (!exprToSql(*n.b, def, sql, binds, error))
            return false;
        sql += ')';
        return true;
    case ExprNode::Not:
        sql += "NOT (";
        if (!exprToSql(*n.a, def, sql, binds, error))
            return false;
        sql += ')';
        return true;
    }
    return false;
}

} // namespace

std::wstring Expression::ToString() const
{
    if (!m_node)
        return {};
    std::wstring out;
    exprToText(*m_node, out);
    return out;
}

bool Expression::ToSql(const TableDef* def, std::string& sql, std::vector<Value>& binds,
                       std::wstring* error) const
{
    if (!m_valid) {
        if (error)
            *error = L"Invalid filter";
        return false;
    }
    if (!m_node) {
        sql += "1";
        return true;
    }
    return exprToSql(*m_node, def, sql, binds, error);
}

} // namespace fdo
