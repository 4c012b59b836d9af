#pragma once

// A text label over a view, placed in the view's pixels: the messages that
// grips and gizmos show beside what the user works on. No movie draws it
// here; it is a plain widget child of the view, so it dies with the view.
// Main thread only.

#include <QLabel>
#include <QPixmap>

namespace kvon {

class Label2D : public QLabel {
    Q_OBJECT

public:
    Label2D(QWidget* view, const QString& text, float fontSize, int x, int y, bool visible);
    // With an icon drawn before the text.
    Label2D(QWidget* view, const QPixmap& icon, const QString& text, float fontSize, int x, int y, bool visible);
    ~Label2D() override;

    // The image of a Qt resource (":/..."); a null pixmap, logged, when the
    // resource is missing or no image.
    static QPixmap IconFromQtResource(const QString& resource);
    const QPixmap& icon() const { return m_icon; }
    QSize sizeHint() const override;

    void setText(const QString& text, float fontSize);
    float fontSize() const { return m_fontSize; }
    // The pixel the label's anchor sits on; the alignment says which of the
    // label's corners or centres that is.
    void setPosition(int x, int y);
    QPoint position() const { return m_position; }
    // 0 left (top), 1 centre, 2 right (bottom).
    void setAlignment(int horizontal, int vertical);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPixmap m_icon;
    float m_fontSize;
    QPoint m_position;
    int m_alignX = 0;
    int m_alignY = 0;
};

} // namespace kvon
