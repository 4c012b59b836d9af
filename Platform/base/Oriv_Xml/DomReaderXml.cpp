/*
 * Turns XML text into a Dom tree in one pass over a stream reader, with a stack of open elements
 * instead of recursion. A start tag pushes an element with its typed attributes, character data is
 * added to the innermost one, and an end tag converts that element to a value and hands it to its
 * parent. The value of an element is decided only at its end tag, because its shape depends on
 * whether child names repeat. The caller's value is filled only once the whole document has been
 * read without error.
 */
#include "DomReaderXml.h"

#include <QString>
#include <QXmlStreamReader>

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kvon {

namespace {

// Deeper documents are refused: the tree they make is copied, written and
// destroyed recursively, and a hostile file must not exhaust the stack.
constexpr size_t domXmlMaxDepth = 512;

// Tries boolean, integer, double and string in that order: "42" becomes an integer, "1e3" the
// double 1000, and "True" stays a string. An integer too large for 64 bits falls through to
// double.
Dom domXmlTypedValue(const QString& text)
{
    if (text == QLatin1String("true"))
        return Dom(true);
    if (text == QLatin1String("false"))
        return Dom(false);
    // Qt's number parsing skips surrounding white space, so without the trimmed comparison " 5"
    // would turn into a number.
    if (!text.isEmpty() && text.trimmed() == text) {
        bool ok = false;
        const qlonglong integer = text.toLongLong(&ok);
        if (ok)
            return Dom(static_cast<long long>(integer));
        const double number = text.toDouble(&ok);
        // Qt also parses "inf" and "nan", which JSON numbers cannot express; they stay strings.
        if (ok && std::isfinite(number))
            return Dom(number);
    }
    return Dom(text.toStdString());
}

bool domXmlIsBlank(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// An object's members with a name index, so that wide elements build in
// linear time. A name met again keeps its first place and takes the new value.
class DomXmlObjectBuilder {
public:
    void set(std::string name, Dom value)
    {
        const auto found = m_index.find(name);
        if (found != m_index.end()) {
            m_members[found->second].second = std::move(value);
            return;
        }
        // The index takes its copy of the name and the position first, since the next line moves
        // the name away and changes the size.
        m_index.emplace(name, m_members.size());
        m_members.emplace_back(std::move(name), std::move(value));
    }

    bool empty() const { return m_members.empty(); }

    Dom take()
    {
        Dom object = Dom::Object();
        // Names are already unique through m_index, so the members move over as a whole. The
        // builder is empty afterwards.
        object.objects() = std::move(m_members);
        m_members.clear();
        m_index.clear();
        return object;
    }

private:
    Dom::Members m_members;
    std::unordered_map<std::string, size_t> m_index;
};

// An element being read: its attributes, finished children and text.
struct DomXmlOpenElement {
    std::string name;
    DomXmlObjectBuilder attributes;
    std::vector<std::pair<std::string, Dom>> children;
    QString text;
};

// The value of a finished element (the mapping is described in the header).
Dom domXmlElementValue(DomXmlOpenElement& element)
{
    const QString& text = element.text;
    std::vector<std::pair<std::string, Dom>>& children = element.children;
    // A leaf keeps its text as it is, white space included, and an empty element becomes "".
    if (element.attributes.empty() && children.empty())
        return Dom(text.toStdString());
    const bool hasText = !text.isEmpty() && !domXmlIsBlank(text);

    bool repeated = false;
    {
        // The views point into the names in children, so the set must be gone before those strings
        // are moved below; the inner block ends its life in time. Only child names are compared,
        // not attributes.
        std::unordered_set<std::string_view> names;
        names.reserve(children.size());
        for (const auto& child : children)
            if (!names.insert(child.first).second) {
                repeated = true;
                break;
            }
    }

    if (!repeated) {
        // A child may share an attribute's name: it takes the attribute's place.
        for (auto& child : children)
            element.attributes.set(std::move(child.first), std::move(child.second));
        // An XML name is never empty, so the key "" cannot clash with an attribute or child.
        if (hasText)
            element.attributes.set(std::string(), Dom(text.toStdString()));
        return element.attributes.take();
    }

    // With x="1" and two children b holding 2 and 3, the result is [{"x":1},{"b":"2"},{"b":"3"}].
    Dom value = Dom::Array();
    if (!element.attributes.empty() || hasText) {
        if (hasText)
            element.attributes.set(std::string(), Dom(text.toStdString()));
        value.append(element.attributes.take());
    }
    for (auto& child : children) {
        Dom single = Dom::Object();
        single.objects().emplace_back(std::move(child.first), std::move(child.second));
        value.append(std::move(single));
    }
    return value;
}

} // namespace

bool DomReaderXml::FromString(const std::string& utf8, Dom& value, std::string* error)
{
    value = Dom();
    // fromRawData does not copy, so utf8 must stay alive and unchanged while the reader is in use.
    QXmlStreamReader reader(QByteArray::fromRawData(utf8.data(), static_cast<int>(utf8.size())));
    // Open elements, outermost first: no recursion, whatever the depth.
    std::vector<DomXmlOpenElement> open;
    Dom result;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // 512 open elements are accepted and the next start tag is refused. raiseError makes
            // hasError true, so the break ends in the failure branch below.
            if (open.size() >= domXmlMaxDepth) {
                reader.raiseError(
                    QStringLiteral("XML nested deeper than %1 levels").arg(static_cast<qulonglong>(domXmlMaxDepth)));
                break;
            }
            open.emplace_back();
            DomXmlOpenElement& element = open.back();
            element.name = reader.qualifiedName().toString().toStdString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.attributes.set(attribute.qualifiedName().toString().toStdString(),
                                       domXmlTypedValue(attribute.value().toString()));
        } else if (token == QXmlStreamReader::Characters) {
            // Text may arrive in several pieces, split by CDATA sections, comments or child
            // elements, so it is appended. Text outside the root is dropped.
            if (!open.empty())
                open.back().text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (open.empty())
                continue;
            Dom element = domXmlElementValue(open.back());
            // The name is moved out before pop_back destroys the element that owns it.
            std::string name = std::move(open.back().name);
            open.pop_back();
            if (open.empty()) {
                result = Dom::Object();
                result.objects().emplace_back(std::move(name), std::move(element));
                haveRoot = true;
            } else {
                open.back().children.emplace_back(std::move(name), std::move(element));
            }
        }
    }
    if (reader.hasError() || !haveRoot) {
        if (error) {
            const QString what = reader.hasError() ? reader.errorString() : QStringLiteral("No root element.");
            *error = QStringLiteral("%1 (line %2, column %3)")
                         .arg(what)
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .toStdString();
        }
        return false;
    }
    value = std::move(result);
    return true;
}

} // namespace kvon
