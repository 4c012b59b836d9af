#pragma once

// What the application needs of the web engine, made by the library
// Oriv_WebEngine. That library is loaded the first time a web feature is
// used (a balloon's page, a web tooltip, the automation of a web view), so
// that start-up does not map the engine. Nothing links against it.
//
// Main thread only.

#include <memory>

class QWidget;

namespace kvon {
class BalloonWebContent;
namespace ui {
class QtDriver;
class QWidgetDriver;
} // namespace ui
} // namespace kvon

namespace kvon::uiplatform {

class WebEngineFactory {
public:
    virtual ~WebEngineFactory() = default;

    // A web view in the user's locale, a child of parent.
    virtual QWidget* createWebView(QWidget* parent) = 0;
    // A balloon's web view and page, the view a child of parent; the content
    // goes with its view.
    virtual BalloonWebContent* createBalloonContent(QWidget* parent) = 0;
    // The automation driver of web views.
    virtual std::shared_ptr<ui::QWidgetDriver> createAutomationDriver(const ui::QtDriver* owner) = 0;

    // Loads the library on the first call; null, with an error in the log,
    // when it cannot be loaded (asked once only).
    static WebEngineFactory* Get();
    // Whether Get has loaded the library; loads nothing.
    static bool IsLoaded();
};

} // namespace kvon::uiplatform

// The library's entry point, resolved by name.
#define ORIV_WEBENGINE_ENTRY "oriv_webengine_factory"
