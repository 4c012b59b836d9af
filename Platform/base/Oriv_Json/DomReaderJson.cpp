#include "Dom.h"
#include "DomJsonDeserializer.h"

#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <istream>
#include <numeric>

namespace kvon {

namespace {

using DomReaderJsonLib = nlohmann::ordered_json;

// Deeper input is refused: the tree is copied, written and destroyed
// recursively, and a hostile file must not exhaust the stack.
constexpr size_t domReaderMaxDepth = 512;

// JSON allows a key twice; as most readers do, the last value wins and the
// member keeps its first place. Sorting keeps large objects away from a
// quadratic scan.
void domReaderMergeDuplicateKeys(Dom::Members& members)
{
    const size_t count = members.size();
    if (count < 2)
        return;
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return members[a].first < members[b].first; });
    std::vector<bool> dropped(count, false);
    bool any = false;
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        while (end < count && members[order[end]].first == members[order[i]].first)
            ++end;
        if (end - i > 1) {
            members[order[i]].second = std::move(members[order[end - 1]].second);
            for (size_t k = i + 1; k < end; ++k)
                dropped[order[k]] = true;
            any = true;
        }
        i = end;
    }
    if (!any)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!dropped[i]) {
            if (kept != i)
                members[kept] = std::move(members[i]);
            ++kept;
        }
    }
    members.resize(kept);
}

// Builds the tree straight from the parser's events: no intermediate
// document, and the numbers keep the kind the parser saw.
class DomReaderSaxBuilder {
public:
    explicit DomReaderSaxBuilder(Dom& root) : m_root(root) {}

    const std::string& error() const { return m_error; }
    void fail(std::string text) { m_error = std::move(text); }

    bool null() { return add(Dom()); }
    bool boolean(bool value) { return add(Dom(value)); }
    bool number_integer(DomReaderJsonLib::number_integer_t value) { return add(Dom(static_cast<long long>(value))); }
    bool number_unsigned(DomReaderJsonLib::number_unsigned_t value)
    {
        return add(Dom(static_cast<unsigned long long>(value)));
    }
    bool number_float(DomReaderJsonLib::number_float_t value, const std::string&) { return add(Dom(value)); }
    bool string(std::string& value) { return add(Dom(std::move(value))); }
    bool binary(DomReaderJsonLib::binary_t&) { return false; } // JSON text has none

    bool start_object(std::size_t) { return open(Dom::Object()); }
    bool key(std::string& key)
    {
        m_key = std::move(key);
        return true;
    }
    bool end_object()
    {
        domReaderMergeDuplicateKeys(m_open.back()->objects());
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Dom::Array()); }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception)
    {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string text = exception.what();
        if (!text.empty() && text.front() == '[') {
            const size_t end = text.find("] ");
            if (end != std::string::npos)
                text.erase(0, end + 2);
        }
        fail(std::move(text));
        return false;
    }

private:
    Dom* add(Dom&& value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Dom& container = *m_open.back();
        if (container.isArray())
            return &container.append(std::move(value));
        Dom::Members& members = container.objects();
        members.emplace_back(std::move(m_key), std::move(value));
        return &members.back().second;
    }

    bool open(const Dom& empty)
    {
        if (m_open.size() >= domReaderMaxDepth) {
            fail("JSON nested deeper than " + std::to_string(domReaderMaxDepth) + " levels");
            return false;
        }
        // Children of the innermost open container are added only after this
        // one closes, so the pointer stays valid while it is open.
        m_open.push_back(add(Dom(empty)));
        return true;
    }

    Dom& m_root;
    std::vector<Dom*> m_open;
    std::string m_key;
    std::string m_error;
};

template <typename Parse>
Dom domReaderParse(Parse&& parse, bool* ok, std::string* error)
{
    Dom result;
    DomReaderSaxBuilder builder(result);
    bool parsed = false;
    try {
        parsed = parse(builder);
    } catch (const std::exception& exception) { // out of memory, a failing stream
        parsed = false;
        builder.fail(exception.what());
    }
    if (!parsed) {
        result = Dom();
        if (error)
            *error = builder.error().empty() ? std::string("not valid JSON") : builder.error();
    } else if (error) {
        error->clear();
    }
    if (ok)
        *ok = parsed;
    return result;
}

Dom domReaderParseBytes(const char* begin, const char* end, bool* ok, std::string* error)
{
    return domReaderParse(
        [&](DomReaderSaxBuilder& builder) { return DomReaderJsonLib::sax_parse(begin, end, &builder); }, ok, error);
}

} // namespace

Dom Dom::FromJson(const std::string& text, bool* ok, std::string* error)
{
    return domReaderParseBytes(text.data(), text.data() + text.size(), ok, error);
}

Dom Dom::FromJson(const std::string& text, std::string* error)
{
    return FromJson(text, nullptr, error);
}

Dom Dom::FromJson(std::istream& in, std::string* error)
{
    return domReaderParse(
        [&](DomReaderSaxBuilder& builder) { return DomReaderJsonLib::sax_parse(in, &builder); }, nullptr, error);
}

bool DomReaderJson::FromFilename(const std::wstring& path, Dom& value, std::string* error)
{
    const QString fileName = QString::fromStdWString(path);
    if (fileName.isEmpty()) {
        value = Dom();
        if (error)
            *error = "Cannot open a file without a name";
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        value = Dom();
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()).toStdString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        value = Dom();
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()).toStdString();
        return false;
    }
    bool ok = false;
    std::string parseError;
    value = domReaderParseBytes(bytes.constData(), bytes.constData() + bytes.size(), &ok, &parseError);
    if (error)
        *error = ok ? std::string() : fileName.toStdString() + ": " + parseError;
    return ok;
}

IJsonDeserializer* DomReaderJson::CreateDeserializer(Dom& value)
{
    return new DomJsonDeserializer(value);
}

} // namespace kvon
