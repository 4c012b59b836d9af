/*
 * Replaces the default painting of the first column in child rows with a colour bar; other cells
 * are painted the usual way. Colours, count and type come from the row itself, the transparency
 * from its parent.
 */
#include "ThemingDelegate.h"

#include "AThemingModel.h"
#include "ColorTablePreview.h"

#include <Framework/Utils/ColorConversion.h>

#include <Oriv_Platform/Math/ColorUtil.h>

#include <QPainter>

#include <algorithm>

namespace kvon {

namespace {

Color themingDelegateColor(const QVariant& argb)
{
    QColor q;
    ColorConversion::ARGB2QColor(argb.toUInt(), q);
    Color c;
    ColorConversion::QColor2Color4B(q, c);
    return c;
}

} // namespace

ThemingDelegate::ThemingDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

ThemingDelegate::~ThemingDelegate() = default;

void ThemingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.parent().isValid() || index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    ColorTablePreview preview(qobject_cast<QWidget*>(parent()));
    const int type = index.data(ThemingRole_ColorTableType).toInt();
    const Color first = themingDelegateColor(index.data(ThemingRole_FirstColor));
    const uint16_t transparency = uint16_t(index.parent().data(ThemingRole_Transparency).toUInt());
    const uint32_t count = index.data(ThemingRole_ColorCount).toUInt();
    // A count of 0 or 1 needs no progression. Otherwise it is rebuilt from the two end colours,
    // with type 3 drawn as type 0.
    if (count <= 1)
        preview.setColor(first, transparency);
    else
        preview.setColors(ColorUtil::CreateProgressionPalette(first,
                                                              themingDelegateColor(index.data(ThemingRole_LastColor)),
                                                              int(count), type == 3 ? 0 : type),
                          transparency);
    const QRect& r = option.rect;
    // Centred in the row at 60 percent of its height, 10 pixels narrower than the cell and at most
    // 80 wide: a cell of 60 by 20 gets a bar of 50 by 12.
    const QRect bar(r.left(), int(r.top() + 0.2 * r.height()), std::min(r.width() - 10, 80), int(0.6 * r.height()));
    preview.drawPreview(painter, bar);
}

} // namespace kvon
