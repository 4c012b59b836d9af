#pragma once

// "General": the user-interface language and the system proxy (both from
// the next start), and the folders of the cloud model cache and of the
// generated tile cache, moved when OK applies the page.

#include "IAppPreferencesPageHandler.h"
#include "MoveModelCacheError.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class GeneralAppPrefsPageUI;
}

class GeneralAppPrefsPage : public QWidget, public kvon::IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit GeneralAppPrefsPage(QWidget* parent = nullptr);
    ~GeneralAppPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;

    // The move tasks; from and to are normalised folder texts ending with a
    // separator.
    static MoveModelCacheError moveModelCacheFolder(const std::wstring& from, const std::wstring& to,
                                                    bool ensureTarget);
    // Moves only tile-cache entries: an unmarked old folder is not the
    // cache's and keeps its content. The old folder goes once it is empty.
    static void moveTileCacheFolder(const std::wstring& oldFolder, const std::wstring& newFolder);
    // The file that marks a folder as a tile cache.
    static QString tileCacheMarkerName();
    static QString nativeFolderPath(const QString& folder);

    // The settings key of the use-proxy switch.
    static QString useProxyKey();

public Q_SLOTS:
    void onSettingsChanged();
    void onBrowseModelCacheFolder();
    void onBrowseTileCacheFolder();
    void onAbout();
    void onYarrel();

private:
    bool isModelCacheFolderChanged() const;
    bool confirmEmptyFolder(const std::wstring& folder);

    std::shared_ptr<Ui::GeneralAppPrefsPageUI> ui;
    QString startLocale;
    bool startProxy = false;
    bool modelCacheFolderExisted = false;
};
