#include "BalloonInfo.h"

#include "ui_BalloonInfo.h"

#include <Framework/Widgets/WebEngineView.h>
#include <Framework/Widgets/WebPage.h>

#include <QApplication>
#include <QBitmap>
#include <QDesktopServices>
#include <QWebEngineSettings>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScreen>
#include <QWebEngineScript>
#include <QTimer>
#include <QTransform>
#include <QWebEngineHistory>

namespace kvon {

namespace {

bool balloonHasImageOrFrame(const QString& text)
{
    static const QRegularExpression image(QStringLiteral("<img.*/*>"), QRegularExpression::CaseInsensitiveOption
                                                                           | QRegularExpression::InvertedGreedinessOption);
    static const QRegularExpression frame(QStringLiteral("<iframe.*/*>"), QRegularExpression::CaseInsensitiveOption
                                                                              | QRegularExpression::InvertedGreedinessOption);
    return image.match(text).hasMatch() || frame.match(text).hasMatch();
}

QUrl balloonAddressOf(const QString& text)
{
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))
        || text.startsWith(QLatin1String("file:///")))
        return QUrl::fromUserInput(text);
    return QUrl();
}

} // namespace

BalloonInfo::BalloonInfo(const QString& text, ControlBar controlBar, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint)
    , form(std::make_shared<Ui::BalloonInfo>())
{
    m_fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
    m_fadeOut = new QPropertyAnimation(this, "windowOpacity", this);
    m_progressTimer = new QTimer(this);
    form->setupUi(this);
    setObjectName(QStringLiteral("BalloonInfo"));
    form->infoFrame->setObjectName(QStringLiteral("InfoFrame"));

    m_progressPixmap = form->progress->pixmap(Qt::ReturnByValue);
    form->progress->hide();

    form->ctrlWidgetTop->setVisible(controlBar == ControlBarTop);
    form->ctrlWidgetRight->setVisible(controlBar == ControlBarRight);
    form->infoLayout->setContentsMargins(9, 9, controlBar == ControlBarRight ? 0 : 9, 9);
    form->headerFrame->hide();
    if (controlBar == ControlBarTop)
        m_controlBar = form->ctrlWidgetTop;
    else if (controlBar == ControlBarRight)
        m_controlBar = form->ctrlWidgetRight;

    if (!text.isEmpty())
        BalloonInfo::setText(text);

    connect(m_fadeOut, &QPropertyAnimation::finished, this, &QWidget::close);
    connect(m_progressTimer, &QTimer::timeout, this, &BalloonInfo::updateProgress);
    connect(form->btnOpenUrlTop, &QToolButton::clicked, this, &BalloonInfo::openUrlExternal);
    connect(form->btnOpenUrlRight, &QToolButton::clicked, this, &BalloonInfo::openUrlExternal);
    connect(form->btnCloseTop, &QToolButton::clicked, this, &QWidget::close);
    connect(form->btnCloseRight, &QToolButton::clicked, this, &QWidget::close);
    connect(form->btnBackToEditor, &QPushButton::clicked, this, &QWidget::close);
}

BalloonInfo::~BalloonInfo()
{
    if (m_closeOnMouseMove && qApp)
        qApp->removeEventFilter(this);
}

QString BalloonInfo::getText() const
{
    return m_text;
}

void BalloonInfo::setText(const QString& text)
{
    const QUrl address = balloonAddressOf(text);
    if (!text.isEmpty() && text == m_text) {
        // The same content again: load it afresh. The label keeps showing
        // what it shows.
        if (address.isValid())
            webView()->reload();
        else if (m_webView)
            setWebHtml(text);
        else
            m_contentsLoaded = true;
        return;
    }

    m_text = text;
    if (!address.isValid() && balloonHasImageOrFrame(text))
        m_forceWebView = true;

    if (m_forceWebView || address.isValid()) {
        useWebView(true);
        showNavButtons(false);
        if (address.isValid()) {
            webView()->load(address);
            adjustSize();
            resize(sizeHint());
            connect(m_webView, &QWebEngineView::loadFinished, this, &BalloonInfo::onFirstLoad, Qt::UniqueConnection);
            m_webView->hide();
            form->progress->show();
            m_progressTimer->start(100);
        } else {
            setWebHtml(text);
            adjustSize();
            resize(sizeHint());
        }
        return;
    }

    useWebView(false);
    form->lblInfo->setText(text);
    adjustSize();
    // Let the layout settle on the new text: it does only while the window
    // goes through a show or a hide.
    setVisible(!isVisible());
    setVisible(!isVisible());
    resize(sizeHint());
    m_contentsLoaded = true;
}

void BalloonInfo::setTextAndWait(const QString& text)
{
    // Every load of the web view ends by setting the flag (see webView()).
    m_contentsLoaded = false;
    setText(text);
    // The window may be closed and deleted while events are processed.
    const QPointer<BalloonInfo> self(this);
    while (self && !m_contentsLoaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BalloonInfo::setBaseFolder(const QString& folder)
{
    m_baseFolder = folder;
}

void BalloonInfo::setCloseOnMouseMoveEnabled(bool enabled)
{
    if (enabled == m_closeOnMouseMove)
        return;
    m_closeOnMouseMove = enabled;
    if (enabled)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool BalloonInfo::closeOnMouseMoveEnabled() const
{
    return m_closeOnMouseMove;
}

void BalloonInfo::setMovingEnabled(bool enabled)
{
    m_movingEnabled = enabled;
}

bool BalloonInfo::movingEnabled() const
{
    return m_movingEnabled;
}

void BalloonInfo::setFadeInDuration(int ms)
{
    m_fadeInDuration = ms;
}

int BalloonInfo::getFadeInDuration() const
{
    return m_fadeInDuration;
}

void BalloonInfo::setFadeOutDuration(int ms)
{
    m_fadeOutDuration = ms;
}

int BalloonInfo::getFadeOutDuration() const
{
    return m_fadeOutDuration;
}

void BalloonInfo::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    if (isVisible())
        updateMask();
}

double BalloonInfo::getCornerRadius() const
{
    return m_cornerRadius;
}

void BalloonInfo::setOpacity(double opacity)
{
    m_opacity = opacity < 0.1 ? 0.1 : opacity;
}

double BalloonInfo::getOpacity() const
{
    return m_opacity;
}

void BalloonInfo::setForceWebView(bool force)
{
    m_forceWebView = force;
}

bool BalloonInfo::forceWebView() const
{
    return m_forceWebView;
}

void BalloonInfo::setPreviewMode()
{
    m_previewMode = true;
    form->ctrlWidgetTop->hide();
    form->ctrlWidgetRight->hide();
    form->headerFrame->show();
    // The arrow is drawn for dark grounds: on the light preview it needs its own.
    form->btnBackToEditor->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(58, 64, 72); border: none; border-radius: 3px; padding: 3px; }"));
}

void BalloonInfo::animatedClose()
{
    if (m_fadeIn->state() == QAbstractAnimation::Running)
        m_fadeIn->stop();
    m_fadeOut->setStartValue(windowOpacity());
    m_fadeOut->setEndValue(0.0);
    m_fadeOut->setDuration(m_fadeOutDuration);
    m_fadeOut->start();
}

void BalloonInfo::onFirstLoad()
{
    if (!m_webView)
        return;
    m_webView->history()->clear();
    showNavButtons(true);
    m_progressTimer->stop();
    form->progress->hide();
    m_webView->show();
    disconnect(m_webView, &QWebEngineView::loadFinished, this, &BalloonInfo::onFirstLoad);
    fitToPage();
}

void BalloonInfo::openUrlExternal()
{
    if (!m_webView)
        return;
    const QUrl url = m_webView->url();
    if (WebPage::mayOpenExternally(url))
        QDesktopServices::openUrl(url);
}

void BalloonInfo::updateProgress()
{
    m_progressStep = (m_progressStep + 1) % 10;
    QTransform rotation;
    rotation.rotate(m_progressStep * 36.0, Qt::ZAxis);
    form->progress->setPixmap(m_progressPixmap.transformed(rotation, Qt::SmoothTransformation));
}

void BalloonInfo::contentsLoaded()
{
    m_contentsLoaded = true;
    fitToPage();
}

void BalloonInfo::fitToPage()
{
    // Before its content has loaded the page has no size: the view is
    // sized from it once it has. The page's own scripts may be off; the
    // question runs apart from them.
    if (!m_webView || !m_page || m_webView->isHidden())
        return;
    // A page that goes with its balloon answers with nothing.
    const QPointer<QObject> alive(this);
    BalloonInfo* self = this;
    m_page->runJavaScript(
        QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]"),
        QWebEngineScript::ApplicationWorld, [alive, self](const QVariant& result) {
            const QVariantList size = result.toList();
            if (size.size() != 2 || !alive || !self->m_webView)
                return;
            QSize page(size[0].toInt(), size[1].toInt());
            if (page.isEmpty())
                return;
            if (const QScreen* screen = self->screen())
                page = page.boundedTo(screen->availableSize() * 3 / 4);
            self->m_webView->setMinimumSize(page);
            self->adjustSize();
            self->resize(self->sizeHint());
        });
}

bool BalloonInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        const bool fadingOut = m_fadeOut->state() == QAbstractAnimation::Running;
        if (frameGeometry().contains(global)) {
            if (fadingOut) {
                m_fadeOut->stop();
                setWindowOpacity(m_opacity);
            }
        } else if (!fadingOut) {
            animatedClose();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void BalloonInfo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_movingEnabled && m_controlBar
        && m_controlBar->geometry().contains(event->pos())) {
        m_dragging = true;
        m_dragOffset = event->globalPos() - pos();
    }
    QFrame::mousePressEvent(event);
}

void BalloonInfo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

void BalloonInfo::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && m_movingEnabled)
        move(event->globalPos() - m_dragOffset);
    QFrame::mouseMoveEvent(event);
}

void BalloonInfo::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_previewMode)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(QPen(palette().midlight().color(), 2));
    painter.drawRect(rect());
}

void BalloonInfo::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateMask();
}

void BalloonInfo::showEvent(QShowEvent* event)
{
    updateMask();
    setWindowOpacity(0.0);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(m_opacity);
    m_fadeIn->setDuration(m_fadeInDuration);
    m_fadeIn->start();
    QFrame::showEvent(event);
}

void BalloonInfo::setScriptsEnabled(bool enabled)
{
    m_scriptsEnabled = enabled;
    if (m_page)
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

WebEngineView* BalloonInfo::webView()
{
    if (m_webView)
        return m_webView;
    m_webView = new WebEngineView(form->infoFrame);
    m_webView->setObjectName(QStringLiteral("wvInfo"));
    m_webView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_webView->hide();
    form->infoLayout->addWidget(m_webView);

    m_page = new WebPage(m_webView);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, m_scriptsEnabled);
    m_webView->setPage(m_page);
    connect(m_page, &WebPage::scriptActivated, this, &BalloonInfo::scriptActivated);
    connect(m_webView, &QWebEngineView::loadFinished, this, &BalloonInfo::contentsLoaded);
    m_webView->setStyleSheet(QStringLiteral("background-color: white;"));
    form->btnBack->setDefaultAction(m_webView->pageAction(QWebEnginePage::Back));
    form->btnForward->setDefaultAction(m_webView->pageAction(QWebEnginePage::Forward));
    return m_webView;
}

void BalloonInfo::useWebView(bool on)
{
    if (on) {
        // A new page: the last one's size no longer holds.
        webView()->setMinimumSize(0, 0);
        webView()->setVisible(true);
    }
    else if (m_webView)
        m_webView->setVisible(false);
    showNavButtons(on);
    form->lblInfo->setVisible(!on);
}

void BalloonInfo::showNavButtons(bool on)
{
    form->btnBack->setVisible(on);
    form->btnForward->setVisible(on);
    form->btnOpenUrlTop->setVisible(on);
    form->btnOpenUrlRight->setVisible(on);
}

void BalloonInfo::updateMask()
{
    if (m_cornerRadius == 0.0 || size().isEmpty()) {
        clearMask();
        return;
    }
    // On a bitmap white is clear and black is set: the black shape is the mask.
    QBitmap bitmap(size());
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
        painter.drawRoundedRect(0, 0, width() - 1, height() - 1, m_cornerRadius, m_cornerRadius, Qt::AbsoluteSize);
    }
    setMask(bitmap);
}

void BalloonInfo::setWebHtml(const QString& html)
{
    webView()->setHtml(html, QUrl(m_baseFolder, QUrl::TolerantMode));
}

} // namespace kvon
