#include <UIPlatform/API/TooltipImpl.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/WidgetImpl.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

using uiplatform::coordinates::CoordUtils;
using uiplatform::coordinates::VirtualDesktop;

TooltipImpl::TooltipImpl(bool clickThrough)
    : TipBaseImpl(clickThrough)
{
    setObjectName(QStringLiteral("Tooltip"));
    resize(180, 54);

    buildTextForm(QLayout::SetMinimumSize);

    uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"Tooltip.qss", std::wstring());
}

TooltipImpl::~TooltipImpl() = default;

void TooltipImpl::showTooltip(const QRect& anchor, const QString& text)
{
    setAnchor(anchor);
    m_contents->setText(text);
    m_contents->setWordWrap(Qt::mightBeRichText(text));
    WidgetImpl::ForceUpdate(this);
    QSize size = sizeHint();
    resize(size);

    // Just below the anchor, a little right of its centre.
    const QPoint centre = anchor.center();
    Vec<2, int> origin(centre.x() + 2, centre.y() + anchor.height() / 2 + 2);
    const auto boxAt = [&size](const Vec<2, int>& corner) {
        return BBox<2, int>(corner, Vec<2, int>(corner.x + size.width() + 1, corner.y + size.height() + 1));
    };

    const BBox<2, int> bounds =
        VirtualDesktop::ScreenAt(CoordUtils::ToBBox2i32(anchor), true).desktopAvailableBounds();
    const int maxWidth = (bounds.max.x - bounds.min.x) / 3;
    const int maxHeight = 2 * (bounds.max.y - bounds.min.y) / 3;
    if (size.width() > maxWidth || size.height() > maxHeight) {
        m_contents->setWordWrap(true);
        WidgetImpl::ForceUpdate(this);
        const QSize hint = sizeHint();
        const int width = std::min(hint.width(), maxWidth);
        // A wrapped label needs the height of its text at the width it gets,
        // not at the width its size hint assumed.
        const int height = hasHeightForWidth() ? std::max(heightForWidth(width), hint.height()) : hint.height();
        size = QSize(width, std::min(height, maxHeight));
        resize(size);
    }

    BBox<2, int> box = CoordUtils::MoveBoxIntoBox(boxAt(origin), bounds);
    if (box.min.y < origin.y) {
        // No room below the anchor: above it.
        origin.y += 2 - size.height() - anchor.height();
        box = CoordUtils::MoveBoxIntoBox(boxAt(origin), bounds);
    }
    move(box.min.x, box.min.y);
    show();
}

} // namespace kvon
