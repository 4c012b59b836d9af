#pragma once

// A line edit that, whenever it is not being edited, paints its text itself,
// shortened at the right to its room, optionally with an icon shown while
// the mouse is over it and a dotted underline. A display text, when set,
// is shown instead of the text outside editing. While the text is
// shortened the full text is offered as tooltip; a tooltip set by anybody
// else is never touched.

#include <QImage>
#include <QLineEdit>
#include <QString>

#include <memory>

namespace kvon::uiplatform::qt {

class QElideLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool useAutoTooltip READ useAutoTooltip WRITE setUseAutoTooltip)
    Q_PROPERTY(bool textElision READ getElideMode WRITE setElideMode)
    Q_PROPERTY(int sizePolicyHorizontalStretch READ getSizePolicyHorizontalStretch WRITE
                   setSizePolicyHorizontalStretch)
    Q_PROPERTY(bool showIconAfterText READ showIconAfterText WRITE setShowIconAfterText)
    Q_PROPERTY(QString iconPath READ iconPath WRITE setIconPath)
    Q_PROPERTY(int iconMarginLeft READ iconMarginLeft WRITE setIconMarginLeft)
    Q_PROPERTY(int iconMarginRight READ iconMarginRight WRITE setIconMarginRight)
    Q_PROPERTY(bool showDottedUnderline READ showDottedUnderline WRITE setShowDottedUnderline)
    Q_PROPERTY(bool showPlaceholderOnDisabled READ showPlaceholderOnDisabled WRITE setShowPlaceholderOnDisabled)

public:
    explicit QElideLineEdit(QWidget* parent = nullptr, bool useAutoTooltip = true);
    ~QElideLineEdit() override;

    void setText(const QString& text);
    // Shown instead of the text while not editing; empty shows the text.
    void setDisplayText(const QString& text);
    void resetDisplayText();
    const QString& getDisplayTextOverride() const { return m_displayText; }

    bool getElideMode() const { return m_textElision; }
    void setElideMode(bool elide);
    const QString& iconPath() const { return m_iconPath; }
    void setIconPath(const QString& path);
    int iconMarginLeft() const { return m_iconMarginLeft; }
    void setIconMarginLeft(int margin) { m_iconMarginLeft = margin; }
    int iconMarginRight() const { return m_iconMarginRight; }
    void setIconMarginRight(int margin) { m_iconMarginRight = margin; }
    bool showIconAfterText() const { return m_showIconAfterText; }
    void setShowIconAfterText(bool after);
    bool showDottedUnderline() const { return m_showDottedUnderline; }
    void setShowDottedUnderline(bool show);
    bool showPlaceholderOnDisabled() const { return m_showPlaceholderOnDisabled; }
    void setShowPlaceholderOnDisabled(bool show) { m_showPlaceholderOnDisabled = show; }
    int getSizePolicyHorizontalStretch() const;
    void setSizePolicyHorizontalStretch(int stretch);

    bool useAutoTooltip() const { return m_useAutoTooltip; }
    void setUseAutoTooltip(bool use);
    bool isTextElided() const { return m_textElided; }

    // Focus, enabled and not read-only: the line edit paints itself.
    bool isInEditState() const;

Q_SIGNALS:
    // After the line edit's own handling of an Escape press.
    void escPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void updateTooltip(QString& autoTooltip);
    void setIsTextElided(bool elided);
    bool isMouseOverWidget() const { return m_mouseOver; }
    // What a paint would show, before eliding; *placeholder tells whether
    // that is the placeholder.
    QString getVisibleText(bool* placeholder) const;

private:
    bool m_showIconAfterText = true;
    bool m_mouseOver = false;
    bool m_iconLoadTried = false;
    QString m_iconPath;
    int m_iconMarginLeft = 0;
    int m_iconMarginRight = 0;
    std::unique_ptr<QImage> m_icon;
    bool m_textElided = false;
    bool m_useAutoTooltip = true;
    QString m_autoTooltip;
    QString m_displayText;
    bool m_textElision = true;
    bool m_showDottedUnderline = false;
    bool m_showPlaceholderOnDisabled = false;
};

} // namespace kvon::uiplatform::qt
