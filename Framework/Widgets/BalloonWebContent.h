#pragma once

// The web part of a balloon: its view and page, made by the web library
// (see WebEngineFactory) so that the balloon itself needs no web engine.

#include <QString>
#include <QUrl>

#include <functional>

class QAction;
class QSize;
class QWidget;

namespace kvon {

class BalloonWebContent {
public:
    virtual ~BalloonWebContent() = default;

    // The view ("wvInfo"); the content goes with it.
    virtual QWidget* view() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;
    virtual void clearHistory() = 0;
    virtual void setScriptsEnabled(bool enabled) = 0;
    virtual QAction* backAction() const = 0;
    virtual QAction* forwardAction() const = 0;
    // The page's scroll size, answered later; never once the view has gone.
    virtual void askPageSize(std::function<void(const QSize&)> answer) = 0;
    // The only folder whose files the page may load or go to (links
    // resolved); empty: no local file at all.
    virtual void setFilesFolder(const QString& folder) = 0;
    // Every finished load; every "script:///..." link activated.
    virtual void setCallbacks(std::function<void()> loadFinished, std::function<void(const QString&)> scriptLink) = 0;

    // Addresses from pages and tooltips are data: only web and mail links
    // are handed to the desktop, never files or other programs' schemes.
    static bool mayOpenExternally(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return url.isValid()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                || scheme == QLatin1String("mailto"));
    }
};

} // namespace kvon
