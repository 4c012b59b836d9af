#pragma once

// Slides its parent widget in or out by the widget's own width, masking it
// behind a fixed vertical edge while it moves.

#include <QAbstractAnimation>
#include <QObject>

class QPropertyAnimation;
class QWidget;

namespace kvon {

class SlideAnimation : public QObject {
    Q_OBJECT
    Q_PROPERTY(int slidePos READ slidePos WRITE setSlidePos)

public:
    explicit SlideAnimation(QWidget* parent);
    ~SlideAnimation() override;

    void slideIn();
    void slideOut();
    void animateSlideInOut(QAbstractAnimation::Direction direction);
    // Stops a running animation; does nothing otherwise.
    void abort(bool emitFinished);

    int duration() const;
    void setDuration(int ms);
    bool slidingIn() const;

Q_SIGNALS:
    void finished();

protected:
    QWidget* parentWidget() const;
    int slidePos() const;
    void setSlidePos(int pos);

private:
    void onAnimationFinished();

    int m_slidePos = 0;
    QPropertyAnimation* m_animation = nullptr;
};

} // namespace kvon
