#pragma once

// The Qt side of the labelled slider: a title at the left and a value label
// at the right above a horizontal slider, and an optional value tip that
// floats above the handle. It tells a drag of the handle (sliderDragged)
// apart from a release and from key, page and jump steps (sliderReleased).
// No meta-object of its own: style sheets select on the object names
// "LabeledSliderQWidget", "m_Title", "m_Value", "m_Slider" and "m_valueTip".

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <QMetaObject>
#include <QWidget>

#include <memory>
#include <string>

class QSlider;

namespace kvon::uiplatform::qt {

class QElideLabel;

class LabeledSliderQWidget : public QWidget {
    Q_OBJECT

public:
    LabeledSliderQWidget();
    ~LabeledSliderQWidget() override;

    int getMinimum() const;
    int getMaximum() const;
    void setMinimum(int minimum);
    void setMaximum(int maximum);

    int getSliderPosition() const;
    // The slider's current value, both alike.
    int getSliderReleased() const;
    int getSliderDragged() const;
    // One operation: an array is ignored, else the slider moves to the
    // value's integer (0 when it holds no number); Qt clamps to the range.
    void setSliderPosition(const kvon::Dom& value);
    void setSliderReleased(const kvon::Dom& value);
    void setSliderDragged(const kvon::Dom& value);

    std::string getTitle() const;
    void setTitle(const std::string& title);
    void setValueLabelText(const std::string& text);
    // A non-empty text shows the tip above the handle; the empty one removes it.
    void setValueTip(const std::string& text);

    // Enables the whole widget; "editable" and "enabled" are the same here.
    bool getEditable() const;
    bool getEnabled() const;
    void setEditable(bool editable);
    void setEnabled(bool enabled);

    // The value tip while it exists, else null (for tests and styling).
    QElideLabel* valueTip() const { return m_valueTip; }
    QSlider* slider() const;
    QElideLabel* titleLabel() const;
    QElideLabel* valueLabel() const;

    signals::signal<void(int)> sliderPositionChanged;
    signals::signal<void(int)> sliderReleased;
    signals::signal<void(int)> sliderDragged;

protected:
    void enterEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Form;

    void adjustValueTipPosition();
    void onActionTriggered(int action);

    std::unique_ptr<Form> m_form;
    QElideLabel* m_valueTip = nullptr;
    QMetaObject::Connection m_tipValueConnection;
    QMetaObject::Connection m_tipRangeConnection;
};

} // namespace kvon::uiplatform::qt
