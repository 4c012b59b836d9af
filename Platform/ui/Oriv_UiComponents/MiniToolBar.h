#pragma once

// A small floating bar of labelled number edits beside a grip in a 3-D
// view: a frameless tool window of the main window, placed in the view's
// pixel coordinates; or, for a bar that must never take the keyboard from
// the view (a draw tool's), a child of the view itself whose edits take the
// focus only when clicked. It remembers the unit of each edit (by the bar's
// title and the edit's name) in the settings it is saved to and restored
// from.

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <vector>

class QHBoxLayout;
class QLabel;
class QSettings;

namespace kvon {

class MiniToolBarEdit;

class MiniToolBar : public QFrame {
    Q_OBJECT

public:
    enum class Placement { ToolWindow, InView };

    // `view` is the widget whose pixels setScreenPos takes. The title names
    // the bar (its window title and the settings it keeps) and may be empty;
    // it is not shown: titles are the callers' internal names, and the
    // captions beside the edits say what the values are.
    // In the view, the main window is not used.
    MiniToolBar(QWidget* mainWindow, QWidget* view, const QString& title,
                Placement placement = Placement::ToolWindow);
    ~MiniToolBar() override;

    // A tool-window bar of `mainWindow` over `view`: one given back earlier
    // (Give) for the same two, its fields gone and placed anew, else a new
    // one. A tool's gizmo is built again after every edit with a bar per
    // grip; each new bar would be a new native window, which costs the X
    // server's round trips every time.
    static MiniToolBar* Take(QWidget* mainWindow, QWidget* view, const QString& title);
    // Hides the bar and deletes its fields, keeping it for the next Take
    // (a few at most: past them it is deleted). Null does nothing.
    static void Give(MiniToolBar* bar);

    QString title() const { return m_title; }
    QLabel* addLabel(const QString& text);
    // The bar takes the edit.
    void addEdit(MiniToolBarEdit* edit);
    // Any other field (a list, a button); the bar takes it.
    void addWidget(QWidget* widget);
    const std::vector<MiniToolBarEdit*>& edits() const { return m_edits; }
    // Fields one under another instead of side by side.
    void setVertical(bool vertical);
    bool isVertical() const;
    Placement placement() const { return m_placement; }

    // The edits' units from the settings, where they were saved.
    void init(QSettings* settings);
    void save(QSettings* settings) const;
    // Gives the first edit the keyboard focus, its text selected.
    void focus(bool select);
    // Return, Enter and Escape typed into an edit, which the edit leaves to
    // its window (here the bar, not the view), go on to the view, whose
    // tool applies or drops the typed values. Posted: what the key does may
    // delete this bar.
    void passKeysToView();
    // Places the bar's top-left corner at the view's pixel (x, y), kept
    // inside the view; where another shown bar of the main window stands
    // there, below that one. A pixel outside the view hides the bar until
    // it is placed inside again; of a bar pushed below others past the
    // view's edge only the part over the view shows.
    void setScreenPos(int x, int y, bool animate);
    // Places the bar beside the view's pixel `point`, clear of the square
    // `clearance` pixels either side of it (the grip drawn there): right of
    // it, else left, below, above or at a corner, the first that lies inside
    // the view clear of the other shown bars, of the places to keep clear
    // and of the view's own panels (its canvas toolbar); crowded, it may
    // stand over another bar, never over a grip or a panel. In a view too
    // small for any of these it is placed as setScreenPos places it,
    // centred on its point. A label is read at its point: while grips or
    // panels leave it no room there, or its point is outside the view, it
    // waits hidden until a later placement finds room.
    void setScreenPosBeside(const QPoint& point, int clearance);
    // Places in the view (its pixels) the bar is not to cover, such as the
    // grips its tool draws there: it is placed below them as below another
    // bar. Applied from the next placement on.
    void setKeepClear(std::vector<QRect> rects) { m_keepClear = std::move(rects); }
    QPoint screenPos() const { return m_screenPos; }
    int screenPosCount() const { return m_screenPosCount; }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString settingsKey(const MiniToolBarEdit* edit) const;
    // Back to the state of a new bar of `title`: no fields, never placed.
    void reset(const QString& title);
    // `at` (global), moved down past every other shown bar and every place
    // to keep clear it would cover.
    QPoint clearOfOtherBars(QPoint at) const;
    // The frames of the other shown bars of this one's parent and placement.
    std::vector<QRect> otherShownBars() const;
    // Masks the bar to its part over the view; false when no part is.
    bool clipToView();
    // What a bar placed beside its point must not cover, in the view's
    // pixels: the places to keep clear, the view's shown panels and, with
    // `bars`, the other shown bars.
    std::vector<QRect> takenInView(bool bars) const;
    // The view's shown panels (its toolbar), in its pixels: no bar covers them.
    std::vector<QRect> viewPanels() const;

    QString m_title;
    Placement m_placement;
    QPointer<QWidget> m_view;
    QHBoxLayout* m_layout;
    std::vector<MiniToolBarEdit*> m_edits;
    QPoint m_screenPos;
    int m_screenPosCount = 0;
    bool m_passKeysToView = false;
    bool m_activatedSinceShown = false;
    bool m_hiddenOutsideView = false;
    bool m_hiddenWithView = false;
    // Placed beside its point (setScreenPosBeside), which found no room.
    bool m_beside = false;
    bool m_noRoom = false;
    int m_clearance = 0;
    std::vector<QRect> m_keepClear;
};

} // namespace kvon
