#pragma once

// The ground plane an empty model shows over its extent (around its origin
// when it has none) until its own ground covers that, so that a new model
// is not a void: its first features alone bring no ground but their own
// footprint's. Main thread only.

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
    // Takes the plane away: `always`, or once the model's own ground covers
    // it. True when it was taken away now.
    bool drop(bool always);
    // True once, on the first call that finds the model's own tiles (its
    // first feature) in the scene beside the plane.
    bool firstModelTiles();
    // The plane, kept as large, around `centre` instead.
    void moveTo(const Vec2d& centre);
    // Shown around the origin: the model had nothing to place it over.
    bool shownAroundOrigin() const { return m_shown && m_aroundOrigin; }
    // Where it lies (model coordinates); empty while not shown.
    BBox2d area() const { return m_shown ? m_area : BBox2d(); }

private:
    void place(const BBox2d& plane);

    KvonView& m_view;
    bool m_modelTilesSeen = false;
    bool m_shown = false;
    bool m_aroundOrigin = false;
    BBox2d m_area;
};

} // namespace kvon
