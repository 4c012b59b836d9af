/*
 * Runs a grep-like search over a model database. Grep parses the arguments into patterns and
 * optional class names, derives the database path from the files folder, and reads the class
 * catalogue. It then selects each searched class's rows and tests their texts in memory, appending
 * a three-column row for each match. A failure returns false with m_lastError set, but rows
 * appended before it stay in the caller's vector.
 */
#include "GitGrepSearcher.h"

#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_FeatureStore/Expression.h>

#include <QString>

#include <memory>
#include <optional>

namespace kvon {

namespace {

// An engaged but empty class list differs from nullopt: it searches nothing, which happens when
// paths were given but none named a class.
struct GrepRequest {
    std::vector<QString> patterns;
    // Classes named by the arguments; nullopt: every class.
    std::optional<std::vector<std::wstring>> classes;
};

// Splits at unquoted whitespace; quotes group and are dropped. An
// unterminated quote runs to the end.
std::vector<std::wstring> grepTokens(const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    std::wstring current;
    bool inToken = false;
    bool quoted = false;
    for (wchar_t c : text) {
        // A quote changes the grouping without ending the token, so a"b c"d becomes the single
        // token ab cd.
        if (c == L'"') {
            quoted = !quoted;
            inToken = true; // "" is an empty argument
        } else if (!quoted && (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r')) {
            if (inToken)
                tokens.push_back(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    // The last token has no whitespace after it to close it.
    if (inToken)
        tokens.push_back(current);
    return tokens;
}

// Sorts tokens into patterns and paths in two passes, because whether the first plain token is a
// pattern depends on whether -e occurs anywhere, even after it. For example, `door exploded\Walls`
// searches Walls for door, while `exploded\Walls -e door` means the same with the path first.
bool parseGrepArguments(const std::wstring& arguments, GrepRequest& request, std::wstring& error)
{
    const std::vector<std::wstring> tokens = grepTokens(arguments);
    std::vector<std::wstring> plain;
    bool patternOption = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::wstring& t = tokens[i];
        if (t == L"-e") {
            if (i + 1 >= tokens.size()) {
                error = L"switch 'e' requires a value";
                return false;
            }
            // Takes the next token whatever it looks like, so -e is the way to search for text
            // beginning with '-'. Quoting does not help, since the quotes are already gone.
            request.patterns.push_back(QString::fromStdWString(tokens[++i]));
            patternOption = true;
        } else if (t == L"--or") {
            continue;
        } else if (!t.empty() && t[0] == L'-') {
            error = L"unknown option: " + t;
            return false;
        } else {
            plain.push_back(t);
        }
    }
    size_t firstPath = 0;
    if (!patternOption) {
        if (plain.empty()) {
            error = L"no pattern given";
            return false;
        }
        request.patterns.push_back(QString::fromStdWString(plain[0]));
        firstPath = 1;
    }
    if (firstPath < plain.size()) {
        // Engaged before any path is checked, so a path outside exploded/ narrows the search to
        // nothing instead of widening it to every class.
        request.classes.emplace();
        for (size_t i = firstPath; i < plain.size(); ++i) {
            std::wstring path = plain[i];
            for (wchar_t& c : path)
                if (c == L'\\')
                    c = L'/';
            // Trailing slashes go first: `exploded\Walls\` becomes exploded/Walls and yields
            // Walls, while a bare `exploded\` no longer has the prefix and names no class.
            while (!path.empty() && path.back() == L'/')
                path.pop_back();
            static const std::wstring prefix = L"exploded/";
            // Any other path holds no features: it selects nothing.
            if (path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size())
                request.classes->push_back(path.substr(prefix.size()));
        }
    }
    return true;
}

struct GrepClass {
    int64_t id = 0;
    std::wstring name;
    std::vector<std::wstring> textColumns;
    std::wstring nameColumn;        // empty: none
    std::wstring descriptionColumn; // empty: none
};

// Whether `text` holds `word` (a word or a phrase) as a whole, any case:
// where the word begins or ends with a letter or digit, the text has none
// right beside it, so "7" is not found in "17" or "70".
bool grepHoldsWord(const QString& text, const QString& word)
{
    // `word` must not be empty, as front() and back() need a character; grepMatches skips empty
    // patterns before calling.
    const bool wordStart = word.front().isLetterOrNumber();
    const bool wordEnd = word.back().isLetterOrNumber();
    // A hit inside a longer word does not end the search. For "7" in "17 7", the hit at 1 fails
    // because a digit precedes it, then the hit at 3 has a space before it and the end after it,
    // so it matches.
    for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const int end = at + word.size();
        const bool startFree = !wordStart || at == 0 || !text.at(at - 1).isLetterOrNumber();
        const bool endFree = !wordEnd || end == text.size() || !text.at(end).isLetterOrNumber();
        if (startFree && endFree)
            return true;
    }
    return false;
}

// A feature matches when its texts hold every pattern: each word of a
// search narrows it (as grep's --all-match does for a file).
bool grepMatches(const std::vector<QString>& patterns, const std::vector<QString>& texts)
{
    // Different patterns may be found in different texts of the same feature, but a phrase must
    // lie within one text. With no texts, only empty patterns can match.
    for (const QString& pattern : patterns) {
        if (pattern.isEmpty())
            continue;
        bool held = false;
        for (const QString& text : texts)
            held = held || grepHoldsWord(text, pattern);
        if (!held)
            return false;
    }
    return true;
}

} // namespace

GitGrepSearcher::GitGrepSearcher(const std::wstring& filesPath) : m_filesPath(filesPath) {}

bool GitGrepSearcher::Grep(const std::wstring& arguments, std::vector<fdo::Row>& rows)
{
    m_lastError.clear();
    GrepRequest request;
    if (!parseGrepArguments(arguments, request, m_lastError))
        return false;

    // "<dir>/<N>.files/" lies beside "<dir>/<N>.sqlite".
    std::wstring folder = m_filesPath;
    // The suffix test needs the bare folder name: "/m/3.files/" becomes "/m/3.files", which then
    // gives "/m/3.sqlite".
    while (!folder.empty() && (folder.back() == L'/' || folder.back() == L'\\'))
        folder.pop_back();
    static const std::wstring suffix = L".files";
    // The size test runs first, so the subtraction cannot wrap below zero; it also rejects a
    // folder called just ".files".
    if (folder.size() <= suffix.size() || folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) != 0) {
        m_lastError = L"not a model files folder: " + m_filesPath;
        return false;
    }
    const std::wstring dbPath = folder.substr(0, folder.size() - suffix.size()) + L".sqlite";
    fdo::DbHandle db(fdo::DbPool::GetConnection(dbPath, nullptr, nullptr, false));
    if (!db || !db->HasTable(L"kvon_class")) {
        m_lastError = L"cannot read the model " + dbPath;
        return false;
    }

    std::vector<GrepClass> classes;
    {
        fdo::Statement st = db->Prepare("SELECT class_id, name FROM kvon_class ORDER BY class_id");
        while (st.step()) {
            GrepClass c;
            c.id = st.int64(0);
            c.name = st.text(1);
            classes.push_back(std::move(c));
        }
    }
    // Holds pointers into `classes`, which must not grow from here on.
    std::vector<const GrepClass*> searched;
    if (request.classes) {
        // Named classes are searched in argument order. Names compare exactly, case included, and
        // an unknown name adds nothing and raises no error.
        for (const std::wstring& name : *request.classes)
            for (const GrepClass& c : classes)
                if (c.name == name)
                    searched.push_back(&c);
    } else {
        for (const GrepClass& c : classes)
            searched.push_back(&c);
    }

    for (const GrepClass* cls : searched) {
        // Works on a copy, since the entries are reached through const pointers and the column
        // lists are filled in here.
        GrepClass c = *cls;
        fdo::Statement cols =
            db->Prepare("SELECT name, data_type FROM kvon_column WHERE class_id = ? ORDER BY ordinal");
        cols.bind(1, fdo::Value(static_cast<long long>(c.id)));
        while (cols.step()) {
            const std::wstring column = cols.text(0);
            const auto type = static_cast<fdo::DataType>(cols.int64(1));
            if (type == fdo::DataType_String || type == fdo::DataType_CLOB)
                c.textColumns.push_back(column);
            const QString lower = QString::fromStdWString(column).toLower();
            // The first column by ordinal wins if several differ only in case.
            if (lower == QLatin1String("name") && c.nameColumn.empty())
                c.nameColumn = column;
            else if (lower == QLatin1String("description") && c.descriptionColumn.empty())
                c.descriptionColumn = column;
        }

        // Identifiers come from the catalogue and are quoted; nothing of the
        // arguments reaches the SQL text.
        std::string sql = "SELECT \"ID\"";
        // NULL stands in for an absent column to keep positions fixed: 0 is the ID, 1 the name, 2
        // the description, and text columns start at 3. With only Description and Note, the list
        // is ID, NULL, Description, Description, Note.
        sql += c.nameColumn.empty() ? ", NULL" : ", " + fdo::Expression::QuoteIdentifier(c.nameColumn);
        sql += c.descriptionColumn.empty() ? ", NULL"
                                           : ", " + fdo::Expression::QuoteIdentifier(c.descriptionColumn);
        for (const std::wstring& column : c.textColumns)
            sql += ", " + fdo::Expression::QuoteIdentifier(column);
        sql += " FROM " + fdo::Expression::QuoteIdentifier(c.name) + " ORDER BY \"ID\"";
        fdo::Statement st = db->Prepare(sql);
        if (!st.isValid()) {
            m_lastError = L"cannot read the class " + c.name;
            return false;
        }

        // One definition per class, shared by all its result rows.
        auto def = std::make_shared<fdo::TableDef>(c.name);
        def->AddColumn(fdo::ColumnDef(L"ID", fdo::DataType_Int64));
        def->AddColumn(fdo::ColumnDef(L"NAME", fdo::DataType_String));
        def->AddColumn(fdo::ColumnDef(L"DESCRIPTION", fdo::DataType_String));
        std::shared_ptr<const fdo::TableDef> shared = def;
        while (st.step()) {
            std::vector<QString> texts;
            // A null column contributes no text. A name or description takes part in matching only
            // through its second appearance here, as a text column.
            for (int i = 0; i < static_cast<int>(c.textColumns.size()); ++i)
                if (!st.isNull(3 + i))
                    texts.push_back(QString::fromStdWString(st.text(3 + i)));
            if (!grepMatches(request.patterns, texts))
                continue;
            fdo::Row row(shared);
            row.Set(0, fdo::Value(static_cast<long long>(st.int64(0))));
            row.Set(1, st.isNull(1) ? fdo::Value::Null() : fdo::Value(st.text(1)));
            row.Set(2, st.isNull(2) ? fdo::Value::Null() : fdo::Value(st.text(2)));
            rows.push_back(std::move(row));
        }
        // step() returning false ends the loop both at the last row and on an error; this tells
        // the two apart.
        if (st.failed()) {
            m_lastError = L"cannot read the class " + c.name;
            return false;
        }
    }
    return true;
}

} // namespace kvon
