#include "DomReaderXml.h"

#include <QString>
#include <QXmlStreamReader>

#include <cmath>
#include <utility>
#include <vector>

namespace kvon {

namespace {

Dom domXmlTypedValue(const QString& text)
{
    if (text == QLatin1String("true"))
        return Dom(true);
    if (text == QLatin1String("false"))
        return Dom(false);
    if (!text.isEmpty() && text.trimmed() == text) {
        bool ok = false;
        const qlonglong integer = text.toLongLong(&ok);
        if (ok)
            return Dom(static_cast<long long>(integer));
        const double number = text.toDouble(&ok);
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

// Reads the element the reader stands on (StartElement) up to its end.
Dom domXmlReadElement(QXmlStreamReader& reader)
{
    Dom attributes = Dom::Object();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributes[attribute.qualifiedName().toString().toStdString()] = domXmlTypedValue(attribute.value().toString());

    std::vector<std::pair<std::string, Dom>> children;
    QString text;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            std::string name = reader.qualifiedName().toString().toStdString();
            children.emplace_back(std::move(name), domXmlReadElement(reader));
        } else if (token == QXmlStreamReader::Characters) {
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    if (reader.hasError())
        return Dom();

    const bool hasText = !text.isEmpty() && !domXmlIsBlank(text);
    if (attributes.size() == 0 && children.empty())
        return Dom(text.toStdString());

    bool repeated = false;
    for (size_t i = 0; i < children.size() && !repeated; ++i)
        for (size_t j = i + 1; j < children.size() && !repeated; ++j)
            repeated = children[i].first == children[j].first;

    if (!repeated) {
        Dom value = attributes;
        for (auto& child : children)
            value[child.first] = std::move(child.second);
        if (hasText)
            value[""] = text.toStdString();
        return value;
    }

    Dom value = Dom::Array();
    if (attributes.size() > 0 || hasText) {
        Dom own = attributes;
        if (hasText)
            own[""] = text.toStdString();
        value.append(std::move(own));
    }
    for (auto& child : children) {
        Dom element = Dom::Object();
        element[child.first] = std::move(child.second);
        value.append(std::move(element));
    }
    return value;
}

} // namespace

bool DomReaderXml::FromString(const std::string& utf8, Dom& value, std::string* error)
{
    value = Dom();
    QXmlStreamReader reader(QByteArray::fromRawData(utf8.data(), static_cast<int>(utf8.size())));
    Dom result;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const std::string name = reader.qualifiedName().toString().toStdString();
            result = Dom::Object();
            result[name] = domXmlReadElement(reader);
            haveRoot = true;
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
