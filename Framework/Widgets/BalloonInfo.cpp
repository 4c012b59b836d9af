#include "BalloonInfo.h"

#include "ui_BalloonInfo.h"

#include <Framework/Widgets/BalloonWebContent.h>
#include <UIPlatform/API/WebEngineFactory.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QApplication>
#include <QBitmap>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QTransform>

#include <algorithm>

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

bool BalloonInfo::ShowsNothing(const QString& text)
{
    if (balloonAddressOf(text).isValid() || balloonHasImageOrFrame(text))
        return false;
    if (!Qt::mightBeRichText(text))
        return text.trimmed().isEmpty();
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().trimmed().isEmpty();
}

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
    QUrl address = balloonAddressOf(text);
    if (address.isLocalFile()) {
        // Balloon texts are model data: a page from the disk only from the
        // model's own files folder.
        const QString inside = QString::fromStdWString(
            File::ResolvedFileInside(m_baseFolder.toStdWString(), address.toLocalFile().toStdWString()));
        if (inside.isEmpty()) {
            KVON_LOG(Log::Warning, "A balloon's page was not opened: \"" << address.toLocalFile()
                                       << "\" is not a file inside the model's files folder.");
            m_text = text;
            showInLabel(tr("This page was not opened: \"%1\" is not a file inside the model's files folder.")
                            .arg(address.toLocalFile().toHtmlEscaped()));
            return;
        }
        address = QUrl::fromLocalFile(inside);
    }
    if (!text.isEmpty() && text == m_text) {
        // The same content again: load it afresh. The label keeps showing
        // what it shows.
        if (address.isValid() && webContent())
            m_web->reload();
        else if (m_web)
            setWebHtml(text);
        else
            m_contentsLoaded = true;
        return;
    }

    m_text = text;
    if (!address.isValid() && balloonHasImageOrFrame(text))
        m_forceWebView = true;

    if ((m_forceWebView || address.isValid()) && !webContent()) {
        showInLabel(tr("The web view is not available."));
        return;
    }
    if (m_forceWebView || address.isValid()) {
        useWebView(true);
        showNavButtons(false);
        if (address.isValid()) {
            m_web->load(address);
            adjustSize();
            resize(sizeHint());
            m_awaitingFirstLoad = true;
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
    showInLabel(text);
}

void BalloonInfo::showInLabel(const QString& text)
{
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

bool BalloonInfo::setTextAndWait(const QString& text, int timeoutMs)
{
    if (m_waiting) {
        KVON_LOG(Log::Warning, "A balloon was given a text while it waited for another one to load");
        return false;
    }
    m_waiting = true;
    // Every load of the web view ends by setting the flag (see webView()).
    m_contentsLoaded = false;
    setText(text);
    // The window may be closed and deleted while events are processed.
    const QPointer<BalloonInfo> self(this);
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&timedOut] { timedOut = true; });
    deadline.start(std::max(0, timeoutMs));
    while (self && !m_contentsLoaded && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!self)
        return false;
    m_waiting = false;
    if (!m_contentsLoaded)
        KVON_LOG(Log::Warning, "A balloon's content did not load within " << timeoutMs << " ms");
    return m_contentsLoaded;
}

void BalloonInfo::setBaseFolder(const QString& folder)
{
    m_baseFolder = folder;
    if (m_web)
        m_web->setFilesFolder(folder);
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
    if (!m_web)
        return;
    m_awaitingFirstLoad = false;
    m_web->clearHistory();
    showNavButtons(true);
    m_progressTimer->stop();
    form->progress->hide();
    m_webView->show();
    fitToPage();
}

void BalloonInfo::openUrlExternal()
{
    if (!m_web)
        return;
    const QUrl url = m_web->url();
    if (BalloonWebContent::mayOpenExternally(url))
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
    // sized from it once it has.
    if (!m_web || m_webView->isHidden())
        return;
    // A page that goes with its balloon answers with nothing.
    const QPointer<QObject> alive(this);
    BalloonInfo* self = this;
    m_web->askPageSize([alive, self](const QSize& size) {
        if (!alive || !self->m_webView)
            return;
        QSize page = size;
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
    painter.fillRect(rect(), palette().light());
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
    if (m_web)
        m_web->setScriptsEnabled(enabled);
}

QWidget* BalloonInfo::webView()
{
    return webContent() ? m_webView : nullptr;
}

BalloonWebContent* BalloonInfo::webContent()
{
    if (m_web || m_webUnavailable)
        return m_web;
    uiplatform::WebEngineFactory* factory = uiplatform::WebEngineFactory::Get();
    m_web = factory ? factory->createBalloonContent(form->infoFrame) : nullptr;
    if (!m_web) {
        m_webUnavailable = true;
        KVON_LOG(Log::Warning, "A balloon shows its web content as text: the web view is not available.");
        return nullptr;
    }
    m_webView = m_web->view();
    m_webView->setStyleSheet(QStringLiteral("background-color: white;"));
    form->infoLayout->addWidget(m_webView);
    m_web->setScriptsEnabled(m_scriptsEnabled);
    m_web->setFilesFolder(m_baseFolder);
    const QPointer<BalloonInfo> self(this);
    m_web->setCallbacks(
        [self]() {
            if (!self)
                return;
            self->contentsLoaded();
            if (self && self->m_awaitingFirstLoad)
                self->onFirstLoad();
        },
        [self](const QString& link) {
            if (self)
                Q_EMIT self->scriptActivated(link);
        });
    form->btnBack->setDefaultAction(m_web->backAction());
    form->btnForward->setDefaultAction(m_web->forwardAction());
    return m_web;
}


void BalloonInfo::useWebView(bool on)
{
    if (on && webView()) {
        // A new page: the last one's size no longer holds.
        m_webView->setMinimumSize(0, 0);
        m_webView->setVisible(true);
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
    if (webContent())
        m_web->setHtml(html, QUrl(m_baseFolder, QUrl::TolerantMode));
}

} // namespace kvon
