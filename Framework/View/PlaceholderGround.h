#pragma once

// The ground plane an empty model shows over its extent (around its origin
// when it has none) until its own tiles come, so that the first view of a
// new model is not a void. Main thread only.

#include <Oriv_Platform/Math/BBox.h>

namespace kvon {

class KvonView;

class PlaceholderGround {
public:
    explicit PlaceholderGround(KvonView& view)
        : m_view(view)
    {
    }

    // Puts the plane over `area` (model coordinates; empty: around the
    // origin) into the view's scene while the scene is empty.
    void show(const BBox2d& area = BBox2d());
    // Takes the plane away: `always`, or once the model's own tiles (its
    // first feature) are drawn. True when it was taken away now.
    bool drop(bool always);
    // Shown around the origin: the model had nothing to place it over.
    bool shownAroundOrigin() const { return m_shown && m_aroundOrigin; }
    // Where it lies (model coordinates); empty while not shown.
    BBox2d area() const { return m_shown ? m_area : BBox2d(); }

private:
    KvonView& m_view;
    bool m_shown = false;
    bool m_aroundOrigin = false;
    BBox2d m_area;
};

} // namespace kvon
