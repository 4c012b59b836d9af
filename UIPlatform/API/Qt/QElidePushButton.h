#pragma once

// The library's text push button: elides its text to the room it has, pads
// it with spaces worth half of what the text gains in bold (so a bold hover
// or checked style does not change the size), can draw its icon at the right
// and shows the full text as its tooltip when the text had to be shortened.
// Style states reach the style sheets as dynamic properties.

#include <QPushButton>
#include <QString>

class QIcon;

namespace kvon::uiplatform::qt {

class QElidePushButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool useAutoTooltip READ useAutoTooltip WRITE setUseAutoTooltip)
    Q_PROPERTY(bool textElision READ getElideMode WRITE setElideMode)
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(bool iconRightAligned READ iconRightAligned WRITE setIconRightAligned)

public:
    explicit QElidePushButton(QWidget* parent = nullptr);
    QElidePushButton(const QString& text, QWidget* parent = nullptr);
    QElidePushButton(const QString& text, const QString& objectName, QWidget* parent = nullptr);
    QElidePushButton(const QString& text, const QString& objectName, const QString& toolTip,
                     QWidget* parent = nullptr);
    explicit QElidePushButton(const QIcon& icon, QWidget* parent = nullptr);
    QElidePushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    QElidePushButton(const QIcon& icon, const QString& text, const QString& objectName, QWidget* parent = nullptr);
    QElidePushButton(const QIcon& icon, const QString& text, const QString& objectName, const QString& toolTip,
                     QWidget* parent = nullptr);
    ~QElidePushButton() override;

    // Hides QAbstractButton::setText: the Qt text is the padded text.
    void setText(const QString& text);
    // The text as last given, without padding.
    const QString& plainText() const { return m_plainText; }

    bool getElideMode() const { return m_textElision; }
    void setElideMode(bool elide);
    bool replaceAmpersand() const { return m_replaceAmpersand; }
    void setReplaceAmpersand(bool replace) { m_replaceAmpersand = replace; }
    bool iconRightAligned() const { return m_iconRightAligned; }
    void setIconRightAligned(bool rightAligned) { m_iconRightAligned = rightAligned; }
    bool useAutoTooltip() const { return m_useAutoTooltip; }
    void setUseAutoTooltip(bool use);
    bool isTextElided() const { return m_textElided; }

    // Sets a dynamic property and polishes the button again so that
    // selectors on it apply at once.
    void updateStyleSheetState(const char* name, bool value);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void setIsTextElided(bool elided);
    virtual void updateTooltip(QString& autoTooltip);

private:
    void init(const QString& text, const QString& objectName, const QString& toolTip);
    QString extendText(const QString& text) const;
    void applyPaddedText();
    void setHovered(bool hovered);
    void repolish();

    QString m_plainText;
    bool m_replaceAmpersand = false;
    bool m_textElision = true;
    bool m_textElided = false;
    bool m_useAutoTooltip = true;
    QString m_autoTooltip;
    bool m_iconRightAligned = false;
    Qt::LayoutDirection m_constructionDirection = Qt::LeftToRight;
    bool m_repadPending = false;
};

} // namespace kvon::uiplatform::qt
