#pragma once

// The page of a balloon's web view. Links to "script:///..." are not
// followed but announced, so that the balloon's owner can run the script;
// pages that ask for a new window get the default browser instead; pages
// with certificate errors are refused.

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

Q_SIGNALS:
    // The link's full address as text.
    void scriptActivated(const QString& link);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool certificateError(const QWebEngineCertificateError& error) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    // The address of the last navigation request; a new window opens it.
    QUrl m_lastRequested;
};

} // namespace kvon
