#pragma once

// The web view of the UI platform: a QWebEngineView that shows its pages in
// the user's locale (dates, numbers and the Accept-Language of its requests
// follow the system, not the locale of whatever widget hosts it).

#include <QWebEngineView>

namespace kvon {
namespace uiplatform {
namespace qt {

class WebEngineViewQWidget : public QWebEngineView {
    Q_OBJECT

public:
    explicit WebEngineViewQWidget(QWidget* parent = nullptr);
    ~WebEngineViewQWidget() override;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
