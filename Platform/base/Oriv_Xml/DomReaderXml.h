#pragma once

// Reads XML into the JSON value tree. The document becomes an object with
// one member, named after the root element. An element becomes:
//
//   - an object of its attributes and child elements, each under its name,
//     in document order; its text (character data and CDATA sections,
//     joined, when not only white space) goes under the empty key "";
//   - when two or more of its child elements share a name, an array
//     instead: first an object of the attributes and text (when there are
//     any), then one object per child element, {name: value}, in document
//     order;
//   - an element with neither attributes nor child elements is its text
//     alone, as a string.
//
// Attribute values are typed: "true" and "false" are booleans, a number
// written in full is an integer or a double, anything else stays a string.
// Text is always a string.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

class DomReaderXml {
public:
    // Parses UTF-8 XML text into `value`. False when the text is not
    // well-formed XML: `value` is then null and `error` (when given) says
    // what is wrong and where.
    static bool FromString(const std::string& utf8, Dom& value, std::string* error = nullptr);
};

} // namespace kvon
