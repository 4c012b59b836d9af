#include <UIPlatform/API/Screen.h>

#include <UIPlatform/API/CoordUtils.h>

#include <QGuiApplication>

namespace kvon {
namespace uiplatform {
namespace coordinates {

namespace {

BBox<2, int> screenZeroBox()
{
    return BBox<2, int>(Vec<2, int>(0, 0), Vec<2, int>(0, 0));
}

BBox<2, int> screenShiftBox(const BBox<2, int>& box, const Vec<2, int>& by)
{
    return BBox<2, int>(box.min + by, box.max + by);
}

} // namespace

Screen::Screen(QScreen* screen)
{
    if (screen)
        m_screen = std::make_unique<QPointer<QScreen>>(screen);
}

Screen::Screen(const Screen& other)
{
    if (other.m_screen)
        m_screen = std::make_unique<QPointer<QScreen>>(*other.m_screen);
}

Screen::~Screen() = default;

Screen& Screen::operator=(const Screen& other)
{
    if (this != &other)
        m_screen = other.m_screen ? std::make_unique<QPointer<QScreen>>(*other.m_screen) : nullptr;
    return *this;
}

Screen& Screen::operator=(Screen&& other) noexcept
{
    if (this != &other)
        m_screen = std::move(other.m_screen);
    return *this;
}

QScreen* Screen::qscreen() const
{
    return m_screen ? m_screen->data() : nullptr;
}

BBox<2, int> Screen::desktopBounds() const
{
    const QScreen* screen = qscreen();
    return screen ? CoordUtils::ToBBox2i32(screen->geometry()) : screenZeroBox();
}

BBox<2, int> Screen::desktopAvailableBounds() const
{
    const QScreen* screen = qscreen();
    return screen ? CoordUtils::ToBBox2i32(screen->availableGeometry()) : screenZeroBox();
}

BBox<2, int> Screen::bounds() const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return screenZeroBox();
    const QRect geom = screen->geometry();
    return BBox<2, int>(Vec<2, int>(0, 0),
                        Vec<2, int>(geom.right() - geom.left(), geom.bottom() - geom.top()));
}

BBox<2, int> Screen::availableBounds() const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return screenZeroBox();
    const QRect geom = screen->geometry();
    const QRect avail = screen->availableGeometry();
    return BBox<2, int>(Vec<2, int>(avail.left() - geom.left(), avail.top() - geom.top()),
                        Vec<2, int>(avail.right() - geom.left(), avail.bottom() - geom.top()));
}

BBox<2, int> Screen::desktopToScreen(const BBox<2, int>& box) const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return screenZeroBox();
    const QPoint origin = screen->geometry().topLeft();
    return screenShiftBox(box, Vec<2, int>(-origin.x(), -origin.y()));
}

Vec<2, int> Screen::desktopToScreen(const Vec<2, int>& point) const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return Vec<2, int>(0, 0);
    const QPoint origin = screen->geometry().topLeft();
    return point - Vec<2, int>(origin.x(), origin.y());
}

BBox<2, int> Screen::screenToDesktop(const BBox<2, int>& box) const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return screenZeroBox();
    const QPoint origin = screen->geometry().topLeft();
    return screenShiftBox(box, Vec<2, int>(origin.x(), origin.y()));
}

Vec<2, int> Screen::screenToDesktop(const Vec<2, int>& point) const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return Vec<2, int>(0, 0);
    const QPoint origin = screen->geometry().topLeft();
    return point + Vec<2, int>(origin.x(), origin.y());
}

Vec<2, int> Screen::resolution() const
{
    const QScreen* screen = qscreen();
    if (!screen)
        return Vec<2, int>(0, 0);
    const QSize size = screen->geometry().size();
    return Vec<2, int>(size.width(), size.height());
}

std::string Screen::name() const
{
    const QScreen* screen = qscreen();
    return screen ? screen->name().toStdString() : std::string();
}

bool Screen::isPrimaryScreen() const
{
    const QScreen* screen = qscreen();
    return screen && screen == QGuiApplication::primaryScreen();
}

} // namespace coordinates
} // namespace uiplatform
} // namespace kvon
