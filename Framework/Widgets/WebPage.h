#pragma once

// The page of a balloon's web view. Links to "script:///..." are not
// followed but announced, so that the balloon's owner can run the script;
// pages that ask for a new window get the default browser instead; pages
// with certificate errors are refused. Pages come from model data: a local
// file loads, as a page or a part of one, only from the files folder given
// (links resolved), never from elsewhere on the user's disk.

#include <QUrl>
#include <QWebEnginePage>

namespace kvon {

class WebPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit WebPage(QObject* parent = nullptr);
    ~WebPage() override;

    // Addresses from pages and tooltips are data: only web and mail links
    // are handed to the desktop, never files or other programs' schemes.
    static bool mayOpenExternally(const QUrl& url);

    // The folder local files may come from; empty: none.
    void setFilesFolder(const QString& folder);
    // Whether the page may load the address: anything but a local file
    // outside the files folder.
    bool mayLoad(const QUrl& url) const;

Q_SIGNALS:
    // The link's full address as text.
    void scriptActivated(const QString& link);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool certificateError(const QWebEngineCertificateError& error) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    class LocalFileGuard;

    // The address of the last navigation request; a new window opens it.
    QUrl m_lastRequested;
    QString m_filesFolder;
    LocalFileGuard* m_guard;
};

} // namespace kvon
