#pragma once

// The validation error tip: the messages of an input's validators in a
// frame with an arrow that points at the input, kept beside it while its
// window moves.

#include <UIPlatform/API/TipBaseImpl.h>

#include <signals.h>

#include <QPointer>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon {

class ErrortipImpl : public TipBaseImpl {
    Q_OBJECT

public:
    explicit ErrortipImpl(bool clickThrough);
    ~ErrortipImpl() override;

    // Points the tip at `widget` (null forgets the current one and keeps a
    // shown tip as it is) and shows the messages of its value property: the
    // warning look when all of them are warnings, the error look otherwise.
    // Shows nothing when there are no messages.
    void showErrortip(const uiplatform::widget::Widget* widget);
    // The widget the tip points at; null once it is destroyed.
    const uiplatform::widget::Widget* getWidget() const { return m_widget; }

    // Places the tip above its widget, centred, with the arrow pointing at it.
    void place();

    // Moves with the widget's window, closes when the widget loses the focus
    // or a window is (de)activated, fades out when the mouse moves away.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* getContents() const { return m_contents; }

private:
    void forgetWidget();
    // Gives the arrow the position `centre` (from the tip's left edge),
    // within the tip.
    void pointArrowAt(int centre);
    // The widget's Qt widget; null without one.
    QWidget* targetQWidget() const;
    bool isTargetOrInside(QObject* object) const;

    QFrame* m_bottom = nullptr;
    QPushButton* m_positioner = nullptr;
    QPushButton* m_anchorButton = nullptr;

    const uiplatform::widget::Widget* m_widget = nullptr;
    signals::connection m_widgetDestroying;
    // The widget's Qt widget and its ancestors, collected on the first move
    // after the widget was set.
    QVector<QPointer<QObject>> m_ancestors;
    bool m_ancestorsCollected = false;
};

} // namespace kvon
