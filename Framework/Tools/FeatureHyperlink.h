#pragma once

// Hyperlinks of features: a web address or a file path from the feature's
// own link column, else from its data source's, else the link the model
// explorer keeps for its class (or for the asset type a constrained
// definition makes), with "%COLUMN%" placeholders
// filled from the feature's row. Links come from model data, so opening one
// is restricted: http, https and mailto go to the desktop's handler; a file
// opens only when it lies inside the model's files folder and is a document
// by its content (PDF, image, text, HTML, office), never a program, a script
// or a desktop entry; anything else is refused with a log line and a reason.
// Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QString>

class QUrl;

namespace kvon {

class Database;

// The resolved link of a feature of the active document; empty when none.
QString getFeatureLink(const ClassFeatureID& id);
QString getFeatureLink(const Database* db, const ClassFeatureID& id);

// The URL of a link text: one with a scheme as written, a bare "www." host
// as a web address, anything else as a file path.
QUrl featureLinkUrl(const QString& link);

// Opens the link as described above; `filesFolder` is the model's files
// folder (a relative path is looked up there). False when refused (with the
// reason in `why`) or the desktop could not open it.
bool openFeatureLink(const QUrl& url, const QString& filesFolder, QString* why = nullptr);
// With the files folder of the active model.
bool openFeatureLink(const QUrl& url, QString* why = nullptr);

// The canonical path of `path` when it names an existing file inside
// `folder` once every link is resolved; empty otherwise.
QString fileInsideFolder(const QString& path, const QString& folder);
// Why the file may not be handed to the desktop's opener; empty for a
// document (by content, and by name where the name says anything).
QString documentRefusal(const QString& path);

} // namespace kvon
