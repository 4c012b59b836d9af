#pragma once

// The system clipboard's view of copied features: a clipboard document
// written to a private per-user folder, offered as its one local file URL.

#include <QMimeData>
#include <QString>
#include <QStringList>

namespace kvon {

namespace api {
class CoreModel;
class SelectionSet;
} // namespace api

class VexoMimeData : public QMimeData {
    Q_OBJECT

public:
    // Writes the document of the selection of `model`; without a document
    // written the object carries no URL.
    VexoMimeData(const api::SelectionSet* selection, const api::CoreModel* model);
    ~VexoMimeData() override;

    QStringList formats() const override;

    // Writes the document (through a temporary file renamed on success).
    // False, with nothing at `path`, when there is nothing to copy or the
    // file could not be written.
    static bool exportData(const QString& path, const api::CoreModel* model, const api::SelectionSet* selection);

    // The folder of this user's clipboard documents, made private on first
    // use; empty when no such folder can be had safely.
    static QString documentFolder();
    // A document of ours: a plain file (no symlink) named "*.cb.json"
    // directly in documentFolder() and owned by this user.
    static bool isOwnDocument(const QString& path);
    // Tells running instances apart (the platform has no session id).
    static QString sessionId();
    // Removes the document this process wrote last, if any.
    static void removeLastDocument();
};

} // namespace kvon
