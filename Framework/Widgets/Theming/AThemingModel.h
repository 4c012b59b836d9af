#pragma once

// Base of a document's theme models (feature themes, terrain shading,
// point-cloud shading): one row per theme, each theme stored as its own JSON
// file in the model's "Theming/<kind>/" folder of the unversioned data, read
// when a view is bound and written back on save. The themes are kept as the
// configurations their files hold; computing them belongs to the theming
// engine, which the views do not have yet.
//
// Main thread only.

#include <Oriv_Json/Dom.h>

#include <QStandardItemModel>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

class KvonDocument;
class KvonView;

// Kind of theme model.
enum ThemingType : int { ThemingType_Feature = 0, ThemingType_Terrain = 1, ThemingType_PointCloud = 2 };

class AThemingModel : public QStandardItemModel {
    Q_OBJECT

public:
    // A theme: its identifier (the file's base name) and its configuration.
    struct Theme {
        std::wstring id;
        Dom config;
    };

    explicit AThemingModel(QObject* parent = nullptr);
    ~AThemingModel() override;

    virtual ThemingType themingType() const = 0;
    // Binds to the view's document and reads the themes from disk; null unbinds
    // and empties the model.
    virtual void setModel(KvonView* view);
    KvonView* view() const;
    KvonDocument* document() const;

    const std::vector<Theme>& themes() const;
    // Writes every theme's file; nothing while unbound.
    virtual void save() const;
    // Moves the themes of the older single-file storage (the database's
    // unversioned path + getThemingFile) into theme files and deletes the old
    // file. True when there is nothing to upgrade; false when the old file
    // cannot be read or the themes cannot be written (the old file stays).
    virtual bool upgrade(KvonDocument* document);

    // The old single file's name and the kind's folder name.
    virtual std::wstring getThemingFile() const = 0;
    virtual std::wstring getThemingSubDirName() const = 0;
    // "<unversioned data folder>Theming/<kind>/"; empty without a document model.
    std::wstring themingFolder(const KvonDocument* document) const;

protected Q_SLOTS:
    // A file that undo, redo or a rollback changed (relative to the files folder).
    void OnFileChanged(const wchar_t* path);

protected:
    void reloadThemingFiles();

private:
    void rebuildRows();
    bool writeTheme(const std::wstring& folder, const Theme& theme) const;

    KvonView* m_view = nullptr;
    KvonDocument* m_document = nullptr;
    std::vector<Theme> m_themes;
    QMetaObject::Connection m_fileChangedConnection;
};

} // namespace kvon
