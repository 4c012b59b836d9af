#include "ColorPickerCallbacks.h"

#include <UIPlatform/API/StylePreviewControl.h>

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace kvon {

namespace {

const char* const colorPickerFixed[] = {"#ff000000", "#ff808080", "#ffc0c0c0", "#ffffffff", "#ff800000", "#ffff0000",
                                        "#ff808000", "#ffffff00", "#ff008000", "#ff00ff00", "#ff008080", "#ff00ffff",
                                        "#ff000080", "#ff0000ff", "#ff800080", "#ffff00ff"};

} // namespace

ColorPickerCallbacks::ColorPickerCallbacks(const std::string& assetName, const std::string& attributeName,
                                           bool resetAllowed)
    : StylePreviewCallbacksBase([assetName] { return assetName; }, attributeName)
    , m_resetAllowed(resetAllowed)
{
}

ColorPickerCallbacks::~ColorPickerCallbacks() = default;

bool ColorPickerCallbacks::selectNewStyle(const StylePreviewControl& control, std::string& value)
{
    const QColor current(QString::fromStdString(control.getValue()));
    QColorDialog::ColorDialogOptions options;
    if (m_useAlphaChannel)
        options |= QColorDialog::ShowAlphaChannel;
    const QColor chosen =
        QColorDialog::getColor(current.isValid() ? current : QColor(Qt::white), QApplication::activeWindow(),
                               QApplication::translate("ColorPickerCallbacks", "Select a Color"), options);
    if (!chosen.isValid())
        return false;
    value = chosen.name(QColor::HexArgb).toStdString();
    return true;
}

QIcon ColorPickerCallbacks::getIconForStyle(const std::string& value)
{
    const QColor color(QString::fromStdString(value));
    if (!color.isValid())
        return QIcon();
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A checkerboard under the colour shows its transparency.
    painter.fillRect(0, 0, 12, 12, Qt::lightGray);
    painter.fillRect(12, 12, 12, 12, Qt::lightGray);
    painter.fillRect(pixmap.rect(), color);
    return QIcon(pixmap);
}

bool ColorPickerCallbacks::isValidStyle(const std::string& value)
{
    return QColor(QString::fromStdString(value)).isValid();
}

Dom ColorPickerCallbacks::getStyles()
{
    Dom styles = Dom::Array();
    for (const char* color : colorPickerFixed)
        styles.append(Dom(color));
    return styles;
}

std::string ColorPickerCallbacks::previewListStyleSheet() const
{
    return "ColorPreviewListView.qss";
}

} // namespace kvon
