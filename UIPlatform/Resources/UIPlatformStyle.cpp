#include <UIPlatform/Resources/UIPlatformStyle.h>

#include <QApplication>
#include <QByteArray>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

namespace kvon {
namespace uiplatform {

namespace {
const char* const kUseTransientScrollbarsProperty = "useTransientScrollbars";
const QByteArray kUseTransientScrollbarsName(kUseTransientScrollbarsProperty);
}

UIPlatformStyle::UIPlatformStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

UIPlatformStyle::~UIPlatformStyle() = default;

int UIPlatformStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    if (hint != QStyle::SH_ScrollBar_Transient)
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    // The window is the last place asked: a dialog decides for itself,
    // whatever the main window behind it says.
    // Asked for every scroll bar polished: QObject::property would search
    // each class's declared properties before the dynamic ones.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->dynamicPropertyNames().contains(kUseTransientScrollbarsName)
            && w->property(kUseTransientScrollbarsProperty).toBool())
            return 1;
        if (w->isWindow())
            break;
    }
    return 0;
}

void UIPlatformStyle::EnableTransientScrollbars(QWidget* widget)
{
    if (widget)
        widget->setProperty(kUseTransientScrollbarsProperty, true);
}

bool UIPlatformStyle::UsesTransientScrollbars(QWidget* widget)
{
    QStyle* style = QApplication::style();
    if (!style)
        return false;
    const QStyleOption option(1);
    return style->styleHint(QStyle::SH_ScrollBar_Transient, &option, widget) != 0;
}

} // namespace uiplatform
} // namespace kvon
