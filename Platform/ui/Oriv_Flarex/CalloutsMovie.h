#pragma once

// The callout movie ("Callouts.swf") of the overlay drawing canvas: it
// covers the canvas it plays on and draws callouts over the view, each a
// framed text box with a leader line to a point of the view. Its functions:
// "AddCallout" (text, x, y: the point in the view's pixels; answers true, or
// false with nothing added for an empty text or a point that is not two
// numbers) and "ClearCallouts". The mouse goes through it to the view.
//
// Main thread only.

#include <Oriv_Flarex/FlarexMovie.h>

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace kvon {

class CalloutsMovie : public FlarexMovie {
    Q_OBJECT

public:
    static constexpr const char* MOVIE = "Callouts.swf";

    struct Callout {
        QString text;
        QPoint point;
    };

    explicit CalloutsMovie(QWidget* parent = nullptr);
    ~CalloutsMovie() override;

    // Registers the movie under MOVIE unless a movie of that name is.
    static void Register();

    const std::vector<Callout>& callouts() const { return m_callouts; }
    // Where the callout's box is drawn over a canvas of the movie's size:
    // above and right of its point, kept inside the canvas.
    QRect boxRect(const Callout& callout) const;

    // The whole canvas.
    QRect placement(const QSize& canvas) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void displayScaleChanged(double scale) override;

private:
    std::vector<Callout> m_callouts;
};

} // namespace kvon
