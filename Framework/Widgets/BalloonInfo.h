#pragma once

// A small frameless window floating over the application that shows plain
// or rich text in a label, or HTML and addresses in a web view. It fades in
// when shown and out on animatedClose(), can be dragged by its control bar,
// can close itself when the mouse leaves it, and can have rounded corners.
// "script:///..." links in the web view are announced through
// scriptActivated instead of being followed.
//
// The web view ("wvInfo", after the label and the spinner in the info
// frame) and its page are made when the balloon first needs them: each
// costs a browser process, and most balloons show text only. They come from
// the web library; where it cannot be loaded the label says so.
//
// Main thread only.

#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <memory>

class QPropertyAnimation;
class QTimer;

namespace Ui {
class BalloonInfo;
}

namespace kvon {

class BalloonWebContent;

class BalloonInfo : public QFrame {
    Q_OBJECT

public:
    enum ControlBar { ControlBarNone = 0, ControlBarTop = 1, ControlBarRight = 2 };

    BalloonInfo(const QString& text, ControlBar controlBar, QWidget* parent);
    ~BalloonInfo() override;

    // Text beginning with "http://", "https://" or "file:///" is an address
    // and loads in the web view; HTML with images or inline frames goes to
    // the web view too (and so does everything after it); other text is
    // shown in the label.
    virtual QString getText() const;
    virtual void setText(const QString& text);
    // setText, then processes events until the content has loaded or
    // timeoutMs has passed (a page that never answers must not hang the
    // caller). False on time-out, and for a call made while another wait
    // runs (its nested event loop), which changes nothing.
    bool setTextAndWait(const QString& text, int timeoutMs = DefaultWaitMs);
    static constexpr int DefaultWaitMs = 30000;
    // Whether `text` would show the user nothing: no address, no image or
    // frame, and no visible character once its markup is taken out.
    static bool ShowsNothing(const QString& text);

    // Base address of relative references in HTML text.
    void setBaseFolder(const QString& folder);

    void setCloseOnMouseMoveEnabled(bool enabled);
    bool closeOnMouseMoveEnabled() const;
    void setMovingEnabled(bool enabled);
    bool movingEnabled() const;
    void setFadeInDuration(int ms);
    int getFadeInDuration() const;
    void setFadeOutDuration(int ms);
    int getFadeOutDuration() const;
    // 0: square corners.
    void setCornerRadius(double radius);
    double getCornerRadius() const;
    // The opacity the fade-in ends at; never below 0.1.
    void setOpacity(double opacity);
    double getOpacity() const;
    void setForceWebView(bool force);
    bool forceWebView() const;
    // Hides the control bars and shows the "Return To Editor" header; for good.
    void setPreviewMode();
    // Scripts in the balloon's web page; off for content built from model
    // data. Applies to a page already made too.
    void setScriptsEnabled(bool enabled);
    bool scriptsEnabled() const { return m_scriptsEnabled; }

Q_SIGNALS:
    // A "script:///..." link was activated; the link's full address.
    void scriptActivated(const QString& link);

protected Q_SLOTS:
    void animatedClose();
    void onFirstLoad();
    void openUrlExternal();
    void updateProgress();

private Q_SLOTS:
    void contentsLoaded();
    void fitToPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The web view and its page, made on first call; null when the web
    // library is not available.
    QWidget* webView();
    BalloonWebContent* webContent();

    std::shared_ptr<Ui::BalloonInfo> form;

private:
    void useWebView(bool on);
    void showNavButtons(bool on);
    void updateMask();
    void setWebHtml(const QString& html);
    void showInLabel(const QString& text);

    QWidget* m_webView = nullptr;
    BalloonWebContent* m_web = nullptr;
    bool m_webUnavailable = false;
    bool m_awaitingFirstLoad = false;
    QWidget* m_controlBar = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    int m_fadeInDuration = 300;
    int m_fadeOutDuration = 300;
    double m_cornerRadius = 0.0;
    double m_opacity = 1.0;
    bool m_forceWebView = false;
    bool m_scriptsEnabled = true;
    QPoint m_dragOffset;
    bool m_movingEnabled = true;
    bool m_dragging = false;
    bool m_closeOnMouseMove = false;
    QTimer* m_progressTimer = nullptr;
    QPixmap m_progressPixmap;
    int m_progressStep = 0;
    bool m_contentsLoaded = false;
    bool m_waiting = false;
    bool m_previewMode = false;
    QString m_baseFolder;
    QString m_text;
};

} // namespace kvon
