#pragma once

#include <QProxyStyle>

class QWidget;

namespace kvon {
namespace uiplatform {

// The application style the shell's own style builds on: Qt's "Fusion",
// with transient (fading) scroll bars in any window or widget subtree that
// asks for them through the dynamic property "useTransientScrollbars".
class UIPlatformStyle : public QProxyStyle {
    Q_OBJECT
public:
    UIPlatformStyle();
    ~UIPlatformStyle() override;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Gives the widget and everything inside it, up to its window, transient
    // scroll bars (under this style).
    static void EnableTransientScrollbars(QWidget* widget);
    // What the application's current style answers for the widget; false
    // when there is no style.
    static bool UsesTransientScrollbars(QWidget* widget);
};

} // namespace uiplatform
} // namespace kvon
