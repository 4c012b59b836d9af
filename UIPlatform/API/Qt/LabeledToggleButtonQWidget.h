#pragma once

// A title and a switch button in one row. A left or right press on the
// title flips an enabled switch. The switch's tooltip follows its state.
// Style sheets select on "LabeledToggleButtonQWidget", "m_Title",
// "m_ToggleButton" and the property toggleButtonAlignment.

#include <QString>
#include <QWidget>

#include <signals.h>

#include <memory>
#include <string>

class QHBoxLayout;
class QPushButton;

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class QElideLabel;

class LabeledToggleButtonQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment toggleButtonAlignment READ getToggleButtonAlignment WRITE setToggleButtonAlignment)

public:
    explicit LabeledToggleButtonQWidget(widget::UIObject* owner = nullptr);
    ~LabeledToggleButtonQWidget() override;

    bool getChecked() const;
    void setChecked(bool checked);
    bool getEditable() const;
    void setEditable(bool editable);
    std::string getTitle() const;
    void setTitle(const std::string& title);
    bool getElideMode() const;
    void setElideMode(bool elide);
    Qt::Alignment getToggleButtonAlignment() const { return m_alignment; }
    // AlignLeft puts the switch first, AlignRight last; others are logged.
    void setToggleButtonAlignment(Qt::Alignment alignment);
    void setToggleTooltip(const std::string& text, bool state);
    void setTooltip(const std::string& text);

    QElideLabel* titleLabel() const { return m_title; }
    QPushButton* toggleButton() const { return m_button; }

    signals::signal<void(bool)> toggleButtonToggled;
    signals::signal<void()> toggleButtonClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    QElideLabel* m_title = nullptr;
    QPushButton* m_button = nullptr;
    QString m_tooltipChecked;
    QString m_tooltipUnchecked;
    Qt::Alignment m_alignment = Qt::AlignRight;
};

} // namespace kvon::uiplatform::qt
