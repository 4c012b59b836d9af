#pragma once

// Text search over the features of a model, given as the arguments of a
// grep over the model's files: in the original store every feature was a
// file under "exploded/<class name>/" of the files folder; here the features
// are rows of the model database beside that folder, so the search reads the
// rows instead. The arguments are data, parsed here and never handed to a
// shell or a program.
//
// Arguments (whitespace separated; double quotes group, and are removed):
//   -e PATTERN      a pattern; a feature matches when it holds every one
//   --or            between patterns (accepted and ignored: each feature is
//                   one record, and it must hold all of them, as grep's
//                   --all-match asks of a file)
//   PATTERN         the first plain argument, when no -e was given
//   exploded\NAME   (or exploded/NAME) limits the search to that class;
//                   without any, every class is searched
// Patterns are plain text, words or phrases, matched as whole words without
// regard to case ("7" is not found in "17"; an empty pattern matches every
// feature) against the class's own text columns.
//
// Each match is one row over a table definition named after the class, with
// the columns "ID" (int64), "NAME" and "DESCRIPTION" (the feature's columns
// of those names, any case; null when the class has none), in class order,
// then by ID. Any thread: it reads through a pooled read-only connection.

#include <Oriv_FeatureStore/Row.h>

#include <string>
#include <vector>

namespace kvon {

class GitGrepSearcher {
public:
    // `filesPath`: the model's files folder, "<dir>/<N>.files/".
    explicit GitGrepSearcher(const std::wstring& filesPath);

    // Appends the matching features to `rows`. False (with lastError) when
    // the arguments cannot be read or the model cannot be opened.
    bool Grep(const std::wstring& arguments, std::vector<fdo::Row>& rows);

    const std::wstring& lastError() const { return m_lastError; }

private:
    std::wstring m_filesPath;
    std::wstring m_lastError;
};

} // namespace kvon
