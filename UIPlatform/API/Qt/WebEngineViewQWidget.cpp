#include "WebEngineViewQWidget.h"

#include <QLocale>

namespace kvon {
namespace uiplatform {
namespace qt {

WebEngineViewQWidget::WebEngineViewQWidget(QWidget* parent) : QWebEngineView(parent)
{
    setLocale(QLocale::system());
}

WebEngineViewQWidget::~WebEngineViewQWidget() = default;

} // namespace qt
} // namespace uiplatform
} // namespace kvon
