#include "WebPage.h"

#include <Framework/Widgets/BalloonWebContent.h>
#include <Oriv_Platform/Log.h>

#include <QDesktopServices>
#include <QWebEngineCertificateError>

namespace kvon {

WebPage::WebPage(QObject* parent) : QWebEnginePage(parent) {}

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
    return nullptr;
}

bool WebPage::certificateError(const QWebEngineCertificateError& error)
{
    Log::Add(Log::Warning, L"Cerificate error occured: " + error.errorDescription().toStdWString(),
             "Widgets\\BalloonInfo", __LINE__, "kvon::WebPage::certificateError");
    return false;
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    m_lastRequested = url;
    const QString link = url.url();
    if (link.startsWith(QLatin1String("script:///"))) {
        Q_EMIT scriptActivated(link);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace kvon
