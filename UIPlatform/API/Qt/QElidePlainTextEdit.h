#pragma once

// A multi-line text that shows at most a few lines, the last one elided, and
// offers a fading edit button. On request it turns into a real editor and
// back, accepting (Return, focus lost after a change) or discarding (Escape)
// the edit. While the text is shortened the full text is the tooltip.

#include <signals.h>

#include <QPlainTextEdit>
#include <QString>

class QPropertyAnimation;
class QPushButton;

namespace kvon {
namespace uiplatform {
namespace qt {

class QElidePlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int animationDuration READ getAnimationDuration WRITE setAnimationDuration)
    Q_PROPERTY(int minNumberOfLines READ minNumberOfLines WRITE setMinNumberOfLines)
    Q_PROPERTY(int maxNumberOfLines READ maxNumberOfLines WRITE setMaxNumberOfLines)
    Q_PROPERTY(int maxCharacters READ maxCharacters WRITE setMaxCharacters)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(bool autoScrollbar READ autoScrollbar WRITE setAutoScrollbar)
    Q_PROPERTY(ClickToEdit clickToEdit READ clickToEdit WRITE setClickToEdit)
    Q_PROPERTY(bool useAutoTooltip READ useAutoTooltip WRITE setUseAutoTooltip)
    Q_PROPERTY(bool textElision READ getElideMode WRITE setElideMode)
    Q_PROPERTY(bool showPlaceholderOnDisabled READ showPlaceholderOnDisabled WRITE setShowPlaceholderOnDisabled)

public:
    enum ClickToEdit { iconOnly = 0, anywhere = 1 };
    Q_ENUM(ClickToEdit)

    explicit QElidePlainTextEdit(QWidget* parent = nullptr, bool useAutoTooltip = true);
    ~QElidePlainTextEdit() override;

    void setText(const QString& text);
    // The full text, never the shortened one shown.
    QString text() const { return m_text; }

    // Enters edit mode (only when editable).
    void edit(bool selectAll);
    // End edit mode keeping (accept, trimmed) or dropping (discard) the edit.
    void accept();
    void discard();

    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    bool editing() const { return m_editing; }

    void setElideMode(bool elide);
    bool getElideMode() const { return m_textElision; }
    // Values below 1 count as 1: the display always shows a line.
    void setMinNumberOfLines(int lines);
    int minNumberOfLines() const { return m_minNumberOfLines; }
    void setMaxNumberOfLines(int lines);
    int maxNumberOfLines() const { return m_maxNumberOfLines; }
    // -1: no limit.
    void setMaxCharacters(int count) { m_maxCharacters = count; }
    int maxCharacters() const { return m_maxCharacters; }
    void setClickToEdit(ClickToEdit mode) { m_clickToEdit = mode; }
    ClickToEdit clickToEdit() const { return m_clickToEdit; }
    void setShowPlaceholderOnDisabled(bool show) { m_showPlaceholderOnDisabled = show; }
    bool showPlaceholderOnDisabled() const { return m_showPlaceholderOnDisabled; }
    void setAutoScrollbar(bool on);
    bool autoScrollbar() const { return m_autoScrollbar; }
    void setAnimationDuration(int milliseconds);
    int getAnimationDuration() const;

    // Returns the placeholder in effect (see placeholderText).
    QString setPlaceholderText(const QString& text);
    // Empty while disabled, unless showPlaceholderOnDisabled.
    QString placeholderText() const;

    bool useAutoTooltip() const { return m_useAutoTooltip; }
    void setUseAutoTooltip(bool use);
    bool isTextElided() const { return m_textElided; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QPushButton* editButton() const { return m_editButton; }

    signals::signal<void()> editStarted;
    // true: accepted.
    signals::signal<void(bool)> editFinished;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    virtual void updateTooltip(QString& autoTooltip);
    void setIsTextElided(bool elided);

private:
    void done(bool accepted);
    void enterDisplayMode();
    void updateDisplay();
    void onTextChanged();
    void applyScrollbarRule();
    void scrollToLastLines();
    int lineCount() const;
    void fadeEditButton(bool in);

    QPushButton* m_editButton = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    QString m_text;
    QString m_placeholder;
    QString m_autoTooltip;
    int m_minNumberOfLines = 1;
    int m_maxNumberOfLines = 4;
    int m_maxCharacters = -1;
    int m_contentHeight = 0;
    bool m_editing = false;
    bool m_editable = true;
    bool m_modified = false;
    bool m_autoScrollbar = false;
    bool m_textElision = true;
    bool m_textElided = false;
    bool m_useAutoTooltip = true;
    bool m_showPlaceholderOnDisabled = false;
    ClickToEdit m_clickToEdit = iconOnly;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
