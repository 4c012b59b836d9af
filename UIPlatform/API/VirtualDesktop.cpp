/*
 * Picks the monitor that a box or a point belongs to, from the screens Qt reports. Both searches
 * measure the primary screen first, return it at once when it holds the target, and otherwise look
 * through its virtual siblings for a better one. Without a primary screen the results are a Screen
 * made from null, a zero box or an empty list.
 */
#include <UIPlatform/API/VirtualDesktop.h>

#include <UIPlatform/API/CoordUtils.h>

#include <QGuiApplication>
#include <QScreen>

namespace kvon {
namespace uiplatform {
namespace coordinates {

namespace {

BBox<2, int> desktopScreenBox(const QScreen* screen, bool available)
{
    return CoordUtils::ToBBox2i32(available ? screen->availableGeometry() : screen->geometry());
}

// All four coordinates inside, minimum and maximum included.
bool desktopBoxInside(const BBox<2, int>& outer, const BBox<2, int>& box)
{
    for (int i = 0; i < 2; ++i) {
        if (box.min[i] < outer.min[i] || box.min[i] > outer.max[i])
            return false;
        if (box.max[i] < outer.min[i] || box.max[i] > outer.max[i])
            return false;
    }
    return true;
}

} // namespace

Screen VirtualDesktop::PrimaryScreen()
{
    return Screen(QGuiApplication::primaryScreen());
}

BBox<2, int> VirtualDesktop::Bounds()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return BBox<2, int>(Vec<2, int>(0, 0), Vec<2, int>(0, 0));
    return CoordUtils::ToBBox2i32(primary->virtualGeometry());
}

std::vector<Screen> VirtualDesktop::Screens()
{
    std::vector<Screen> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return result;
    const QList<QScreen*> siblings = primary->virtualSiblings();
    result.reserve(static_cast<size_t>(siblings.size()));
    for (QScreen* screen : siblings)
        result.emplace_back(screen);
    return result;
}

Screen VirtualDesktop::ScreenAt(const BBox<2, int>& box, bool available)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return Screen(nullptr);

    const BBox<2, int> primaryBox = desktopScreenBox(primary, available);
    if (desktopBoxInside(primaryBox, box))
        return Screen(primary);

    // Distance decides only between screens the box doesn't touch; an overlap counts as distance
    // 0, so equal overlaps keep the earlier screen.
    const auto distanceTo = [&box](const BBox<2, int>& screenBox, double overlap) {
        return overlap != 0.0 ? 0.0 : CoordUtils::Distance(screenBox, box);
    };
    QScreen* best = primary;
    double bestOverlap = CoordUtils::OverlapArea(primaryBox, box);
    double bestDistance = distanceTo(primaryBox, bestOverlap);

    for (QScreen* screen : primary->virtualSiblings()) {
        // Qt lists the primary among its own siblings, and it has been measured above.
        if (screen == primary)
            continue;
        const BBox<2, int> screenBox = desktopScreenBox(screen, available);
        if (desktopBoxInside(screenBox, box))
            return Screen(screen);
        const double overlap = CoordUtils::OverlapArea(screenBox, box);
        const double distance = distanceTo(screenBox, overlap);
        // Overlap outranks distance. With 50000 square pixels on the primary and 150000 on a
        // sibling, the sibling wins; with no overlap on either, a sibling 40 away beats a primary
        // 200 away.
        if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
            best = screen;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return Screen(best);
}

Screen VirtualDesktop::ScreenAt(const Vec<2, int>& point, bool available)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return Screen(nullptr);

    double bestDistance = CoordUtils::SquaredDistance(desktopScreenBox(primary, available), point);
    // Zero means the point lies in the box. With `available`, a point in a reserved strip of the
    // primary isn't in its box, so the siblings are measured too.
    if (bestDistance == 0.0)
        return Screen(primary);

    QScreen* best = primary;
    for (QScreen* screen : primary->virtualSiblings()) {
        if (screen == primary)
            continue;
        // Squares order the same way as the distances themselves, so no root is needed.
        const double distance = CoordUtils::SquaredDistance(desktopScreenBox(screen, available), point);
        if (distance < bestDistance) {
            best = screen;
            bestDistance = distance;
            if (distance == 0.0)
                break;
        }
    }
    return Screen(best);
}

} // namespace coordinates
} // namespace uiplatform
} // namespace kvon
