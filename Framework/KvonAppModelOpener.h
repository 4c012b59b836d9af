#pragma once

// Opening a model file as the active document, and creating a new model:
// the checks of the files and the database, the upgrade question, the
// copy or the in-place upgrade, the move into the cloud-model cache, the
// document and its view, the upgrade mark in the model's version stores and
// the one report of the side files the open set aside. The application's
// OpenDocument and NewDocument delegate here; this calls back through the
// application's own (virtual) operations, so a derived application's
// documents, views and gate count throughout. Main thread only.

#include <QString>

#include <string>

namespace kvon {

namespace api {
struct NewModelConfig;
}

class DatabaseUpgradeJournal;
class KvonApplication;
class KvonDocument;
class KvonModel;

class KvonAppModelOpener {
public:
    explicit KvonAppModelOpener(KvonApplication& app)
        : m_app(app)
    {
    }

    // As KvonApplication::OpenDocument and NewDocument.
    KvonDocument* OpenDocument(const QString& path, bool interactive, bool readOnly, bool markUpgraded,
                               DatabaseUpgradeJournal* journal);
    KvonDocument* NewDocument(const api::NewModelConfig& config, const QString& folder);
    // As KvonApplication::OpenDocumentImpl, which OpenDocument calls (a
    // derived application may override it).
    KvonDocument* OpenDocumentImpl(const QString& path, bool interactive, bool readOnly, bool markUpgraded,
                                   DatabaseUpgradeJournal& journal);

private:
    bool CreateAndActivateDocument(const QString& path, bool interactive, bool readOnly,
                                   DatabaseUpgradeJournal& journal, QString& error);
    bool ModelFilesAreOpenable(const QString& path, QString& error) const;
    // The failure's message: a box when interactive, else a warning with the details.
    void ReportOpenFailure(const QString& error, const std::wstring& details, bool interactive) const;
    bool DatabaseIsOpenable(const QString& path, bool& needsUpgrade, QString& error, std::wstring& details) const;
    bool CopyModelIfRequested(const QString& path, QString& error, QString& newPath, bool& markUpgraded,
                              DatabaseUpgradeJournal& journal);
    bool MoveModelToCacheIfRequired(const QString& path, QString& newPath, bool flag) const;
    void MarkModelAsUpgraded(KvonModel* model) const;

    KvonApplication& m_app;
};

} // namespace kvon
