/*
 * Builds elements for a web page by running a script in it that reports what it finds through the
 * bridge object. The script's beginElement, addProperty, setGeometry and endElement calls arrive
 * as events while getUIElements waits, and they build the tree on m_stack; the finished root lands
 * in m_result and is hung below the render widget's element. Later mouse and key input goes to
 * that render widget, found by the first part of the element's id.
 */
#include <UIPlatform/Automation/QWebEngineViewDriver.h>

#include <UIPlatform/Automation/DomVariant.h>
#include <UIPlatform/Automation/QWebEngineViewDriverBridge.h>
#include <UIPlatform/Automation/QtDriver.h>

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cmath>
#include <memory>

namespace kvon::ui {

namespace {

// The setup script in getUIElements spells this name out as well, so the two must change together.
const char* const kWebDriverBridgeName = "jsBridge";
// A page that never answers must not hold the application forever.
constexpr qint64 kWebDriverScriptTimeoutMs = 10000;

// Runs a script of ours in the page and waits until the page reports it done
// (bridge calls arrive as events meanwhile). False when the page went away or
// did not answer in time.
bool webDriverRun(QWebEnginePage* page, const QString& script)
{
    // Shared with the callback, which may still run after a timeout has ended this function.
    auto finished = std::make_shared<bool>(false);
    // Events handled during the wait may delete the page; the loop then ends.
    QPointer<QWebEnginePage> guard(page);
    page->runJavaScript(script, [finished](const QVariant&) { *finished = true; });
    QElapsedTimer timer;
    timer.start();
    while (!*finished && guard && timer.elapsed() < kWebDriverScriptTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return *finished;
}

bool webDriverRunResource(QWebEnginePage* page, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return webDriverRun(page, QString::fromUtf8(file.readAll()));
}

} // namespace

QWebEngineViewDriver::QWebEngineViewDriver(const QtDriver* owner) : QObject(nullptr), QWidgetDriver(owner) {}

QWebEngineViewDriver::~QWebEngineViewDriver()
{
    // The bridge has no parent and is deleted here; the pointer is null if it is already gone.
    delete m_bridge.data();
}

// The bridge methods live here, where the driver's full type is known.
void QWebEngineViewDriverBridge::log(const QString& value)
{
    m_driver->log(value);
}

void QWebEngineViewDriverBridge::beginElement(const QString& tagName, int index)
{
    m_driver->beginElement(tagName, index);
}

void QWebEngineViewDriverBridge::addProperty(const QString& key, const QVariant& value)
{
    m_driver->addProperty(key, value);
}

void QWebEngineViewDriverBridge::setGeometry(int left, int top, int width, int height)
{
    m_driver->setGeometry(left, top, width, height);
}

void QWebEngineViewDriverBridge::endElement()
{
    m_driver->endElement();
}

const char* QWebEngineViewDriver::className() const
{
    // Class of the widget that draws the page inside the view; canHandle compares against it.
    return "QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget";
}

Dom QWebEngineViewDriver::getUIElements(QWidget* widget, bool visibleOnly) const
{
    // The widget handled is the render widget, so the view has to be its direct parent.
    auto* view = widget ? qobject_cast<QWebEngineView*>(widget->parentWidget()) : nullptr;
    if (!view)
        return Dom();
    Dom element = QWidgetDriver::getUIElements(widget, visibleOnly);
    if (element.isNull())
        return element;
    // A walk started from inside another walk's wait would share the stack.
    if (m_walking)
        return element;
    QWebEnginePage* page = view->page();
    if (!page)
        return element;
    // Kept for the bridge calls, which take the id prefix and the coordinate origin from it.
    m_renderWidget = widget;
    m_walking = true;
    // Clears the flag on every way out, early returns included; left set, it would block all later
    // walks of the page's content.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_walking};

    // qwebchannel.js defines the QWebChannel class that the setup script below uses, so it has to
    // be loaded first.
    if (!page->webChannel()) {
        page->setWebChannel(new QWebChannel(page));
        if (!webDriverRunResource(page, QStringLiteral(":/qtwebchannel/qwebchannel.js")))
            return element;
    }
    QWebChannel* channel = page->webChannel();
    // The registered name marks a channel as set up, so later walks go straight to createDom.
    if (!channel->registeredObjects().contains(QString::fromLatin1(kWebDriverBridgeName))) {
        if (!m_bridge)
            m_bridge = new QWebEngineViewDriverBridge(const_cast<QWebEngineViewDriver*>(this));
        channel->registerObject(QString::fromLatin1(kWebDriverBridgeName), m_bridge.data());
        // Makes the bridge known to the page as window.jsBridge, ahead of the walking script that
        // is loaded next.
        webDriverRun(page, QStringLiteral("new QWebChannel(qt.webChannelTransport, function(channel) { "
                                          "window.jsBridge = channel.objects.jsBridge; });"));
        if (!webDriverRunResource(page, QStringLiteral(":/Automation/QWebEngineViewDriver.js")))
            return element;
    }
    // Drops what a walk that ran out of time may have left behind.
    m_result = Dom();
    m_stack.clear();
    webDriverRun(page, QStringLiteral("createDom(%1);").arg(visibleOnly ? QStringLiteral("true") : QStringLiteral("false")));
    element["children"].append(m_result);
    m_stack.clear();
    return element;
}

void QWebEngineViewDriver::log(const QString& value)
{
    KVON_LOG(Log::Info, value);
}

void QWebEngineViewDriver::beginElement(const QString& tagName, int index)
{
    // Calls outside a walk are dropped, so the page cannot fill the stack on its own.
    if (!m_walking)
        return;
    std::string id;
    // The root joins the render widget's id and the tag, and children add their place: "{w}@HTML",
    // then "{w}@HTML :nth-child(2)". The '@' is what renderWidget splits at.
    if (m_stack.empty())
        id = QStringLiteral("%1@%2")
                 .arg(m_renderWidget ? m_renderWidget->property("kvon_internal_id").toString() : QString(), tagName)
                 .toStdString();
    else
        id = m_stack.back()["_id"].asString(std::string()) + " :nth-child(" + std::to_string(index) + ")";
    Dom element = Dom::Object();
    element["_id"] = id;
    element["name"] = tagName.toStdString();
    element["type"] = "WebElement";
    element["_driver_id"] = owner() ? owner()->getID() : std::string();
    element["_driver_data"] = std::string(className());
    m_stack.push_back(std::move(element));
}

void QWebEngineViewDriver::addProperty(const QString& key, const QVariant& value)
{
    if (m_stack.empty())
        return;
    // The page's own "type", as on an input field, would overwrite "WebElement", which
    // getWidgetAndPos and inputText test.
    const std::string name = key == QLatin1String("type") ? std::string("htmlType") : key.toStdString();
    m_stack.back()[name] = QVariantToDom(value);
}

void QWebEngineViewDriver::setGeometry(int left, int top, int width, int height)
{
    if (m_stack.empty() || !m_renderWidget)
        return;
    // left and top count from the render widget's corner and are shifted to the main window's
    // origin like other bounds.
    const QPoint p = globalPos(m_renderWidget, QPoint(left, top));
    Dom& element = m_stack.back();
    element["bounds_x"] = p.x();
    element["bounds_y"] = p.y();
    element["bounds_width"] = width;
    element["bounds_height"] = height;
}

void QWebEngineViewDriver::endElement()
{
    if (m_stack.empty())
        return;
    // Moved out before the pop destroys it. With B begun inside A, the first end puts B into A's
    // children and the second makes A the result.
    Dom element = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_stack.empty())
        m_result = std::move(element);
    else
        m_stack.back()["children"].append(std::move(element));
}

// The element must not be null; both callers test it first.
QWidget* QWebEngineViewDriver::renderWidget(const ElementPtr& element) const
{
    const QString id = QString::fromStdString(element->getID());
    const int at = id.indexOf(QLatin1Char('@'));
    return qobject_cast<QWidget*>(getObject(at < 0 ? id : id.left(at)));
}

QWidget* QWebEngineViewDriver::getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const
{
    if (!element || element->getType() != "WebElement")
        return QWidgetDriver::getWidgetAndPos(element, pos, position);
    QWidget* widget = renderWidget(element);
    if (!widget || !element->getVisible())
        return nullptr;
    auto bounds = element->getBounds();
    if (!bounds)
        return nullptr;
    const Vec<2, double> c = GetTileCenter(*bounds, position);
    pos = localPos(widget, QPoint(static_cast<int>(std::trunc(c.x)), static_cast<int>(std::trunc(c.y))));
    return widget;
}

bool QWebEngineViewDriver::inputText(ElementPtr element, const std::string& text) const
{
    if (!element || element->getType() != "WebElement")
        return QWidgetDriver::inputText(element, text);
    QWidget* widget = renderWidget(element);
    if (!widget)
        return false;
    // The keys go to the render widget, so the page's own focus decides which page element gets
    // the text.
    QWidgetDriver::inputText(widget, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    return true;
}

} // namespace kvon::ui
