#include <Oriv_UiComponents/WatermarkInfoStrings.h>

#include <QCoreApplication>

namespace kvon {

QString WatermarkInfoStrings::Translate(int anchor)
{
    static const char* const kAnchorNames[] = {
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Top Left"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Top Center"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Top Right"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Center Left"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Center"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Center Right"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Bottom Left"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Bottom Center"),
        QT_TRANSLATE_NOOP("kvon::WatermarkInfoStrings", "Bottom Right"),
    };
    if (anchor < 0 || anchor > 8)
        return QString();
    return QCoreApplication::translate("kvon::WatermarkInfoStrings", kAnchorNames[anchor]);
}

} // namespace kvon
