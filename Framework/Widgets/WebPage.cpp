/*
 * Checks the addresses a balloon page asks for at two points: navigations in
 * acceptNavigationRequest, and the requests made while loading in the guard's interceptRequest.
 * Both rest on the guard's mayLoad, so the one folder set through setFilesFolder governs them. A
 * navigation also records its address, which createWindow later hands to the desktop if its scheme
 * is allowed.
 */
#include "WebPage.h"

#include <Framework/Widgets/BalloonWebContent.h>
#include <Oriv_Platform/Log.h>

#include <Oriv_Platform/Files/File.h>

#include <QDesktopServices>
#include <QMutex>
#include <QMutexLocker>
#include <QWebEngineCertificateError>
#include <QWebEngineUrlRequestInterceptor>

namespace kvon {

// Every request of the page, parts included (images, frames, scripts): a
// local file outside the files folder is blocked. The engine may ask from
// its own thread.
class WebPage::LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    explicit LocalFileGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

    void setFolder(const QString& folder)
    {
        const QMutexLocker lock(&m_mutex);
        m_folder = folder;
    }

    bool mayLoad(const QUrl& url) const
    {
        if (!url.isLocalFile())
            return true;
        QString folder;
        {
            // Only the copy is made under the lock, so setFolder does not wait for the file lookup
            // below.
            const QMutexLocker lock(&m_mutex);
            folder = m_folder;
        }
        return !File::ResolvedFileInside(folder.toStdWString(), url.toLocalFile().toStdWString()).empty();
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (mayLoad(info.requestUrl()))
            return;
        Log::Add(Log::Warning,
                 L"A page asked for a local file outside the model's files folder: "
                     + info.requestUrl().toLocalFile().toStdWString(),
                 "Widgets\\WebPage", __LINE__, "kvon::WebPage::LocalFileGuard::interceptRequest");
        info.block(true);
    }

private:
    mutable QMutex m_mutex;
    QString m_folder;
};

// The guard is a QObject child of the page, which deletes it, so m_guard needs no delete.
WebPage::WebPage(QObject* parent) : QWebEnginePage(parent), m_guard(new LocalFileGuard(this))
{
    setUrlRequestInterceptor(m_guard);
}

WebPage::~WebPage() = default;

bool WebPage::mayOpenExternally(const QUrl& url)
{
    return BalloonWebContent::mayOpenExternally(url);
}

QWebEnginePage* WebPage::createWindow(WebWindowType)
{
    // Nothing opens inside the application: the browser gets the address.
    if (mayOpenExternally(m_lastRequested))
        QDesktopServices::openUrl(m_lastRequested);
    // Without a page to fill, the engine opens no window.
    return nullptr;
}

bool WebPage::certificateError(const QWebEngineCertificateError& error)
{
    Log::Add(Log::Warning, L"Cerificate error occured: " + error.errorDescription().toStdWString(),
             "Widgets\\BalloonInfo", __LINE__, "kvon::WebPage::certificateError");
    // False rejects the certificate and the load fails; true would carry on despite the error.
    return false;
}

void WebPage::setFilesFolder(const QString& folder)
{
    m_filesFolder = folder;
    m_guard->setFolder(folder);
}

bool WebPage::mayLoad(const QUrl& url) const
{
    return m_guard->mayLoad(url);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Stored before the checks, so a refused address is remembered too; createWindow applies its
    // own test.
    m_lastRequested = url;
    const QString link = url.url();
    // Tested before mayLoad, which passes anything that is not a local file and would let the link
    // go on to the engine.
    if (link.startsWith(QLatin1String("script:///"))) {
        Q_EMIT scriptActivated(link);
        return false;
    }
    if (!mayLoad(url))
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace kvon
