#pragma once

// An icon button with a text label beside it that act as one button. The
// icon's image comes from the style sheets.

#include <signals.h>

#include <QWidget>

#include <string>

class QHBoxLayout;
class QPushButton;

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class QElideLabel;

class LabeledIconButtonQWidget : public QWidget {
    Q_OBJECT

public:
    // The owning object is not kept; the widget starts without a parent.
    explicit LabeledIconButtonQWidget(widget::UIObject* owner = nullptr);
    ~LabeledIconButtonQWidget() override;

    QPushButton* iconButton() const { return m_iconButton; }
    QElideLabel* label() const { return m_label; }

    void setText(const std::string& text);
    std::string getText() const;
    void setTextVisible(bool visible);
    bool isTextVisible() const;
    void setIconVisible(bool visible);
    bool isIconVisible() const;
    // Right to left puts the icon at the right end.
    void setRightAligned(bool rightAligned);
    bool isRightAligned() const;
    // The text at the far end from the icon instead of next to it.
    void setDistributed(bool distributed);
    bool isDistributed() const { return m_distributed; }
    void setElideMode(bool elide);
    bool getElideMode() const;
    void setLabelClickable(bool clickable) { m_labelClickable = clickable; }
    bool isLabelClickable() const { return m_labelClickable; }
    // Sets the state on this widget and every one inside it, and styles them again.
    void setStyleState(const char* name, bool value);

    signals::signal<void()> iconClicked;
    signals::signal<void()> labelClicked;
    signals::signal<void()> toolTipRequested;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTextAlignment();

    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_iconButton = nullptr;
    QElideLabel* m_label = nullptr;
    bool m_labelClickable = true;
    bool m_distributed = false;
};

} // namespace kvon::uiplatform::qt
