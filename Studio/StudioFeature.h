#pragma once

// The UI feature "studio": the frame of the application window. Making the
// feature makes its studio context, which creates the main window; the
// application owns the window's lifetime (it deletes itself on close), the
// context only points at it.
//
// Main thread only.

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

class StudioMainWindow;

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon::uiplatform {
class UtilityBar;
}

namespace kvon::uiplatform::studio {

class MainView;
class StudioCommands;
class StudioContext;

class StudioFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "studio";

    StudioFeature();
    ~StudioFeature() override;

    // The registered feature "studio", or empty before the UI platform is
    // initialised or when none is registered.
    static std::shared_ptr<StudioFeature> Get();

    std::shared_ptr<widget::UIContext> getRoot() const override;
    std::shared_ptr<StudioContext> getStudioContext() const;
    StudioMainWindow* mainWindow() const;

    // Opens the page of a web address in the system browser; the address
    // goes through the translation context "URL", which may replace it.
    // Only http, https and mailto links open; anything else is logged and
    // ignored, as is a null text.
    static void ViewUrl(const char* url);

protected:
    void onLoaded() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The root UI object of the frame (gui://studio/). Its property
// "documentViewActive" is true while a document's view, not the home screen,
// is the shown page; frame controls bind to it.
class StudioContext : public widget::UIContext {
public:
    // The groups of the utility bar.
    enum Alignment { Left = 0, Center = 1, Right = 2 };

    ~StudioContext() override;

    static std::shared_ptr<StudioContext> Create(StudioFeature* feature);

    virtual StudioMainWindow* mainWindow() const = 0;
    // The stack of full-window pages (gui://studio/main/views).
    virtual std::shared_ptr<MainView> mainView() const = 0;
    virtual std::shared_ptr<Platform::Properties::Property> documentViewActive() const = 0;
    // False also when the value is not a bool.
    virtual bool getDocumentViewActive() const = 0;
    // Shows the widget as the current page of the main view.
    virtual void showInMainView(const std::shared_ptr<widget::Widget>& item) = 0;
    // Registers the widget with the main view without showing it.
    virtual void addToMainView(const std::shared_ptr<widget::Widget>& item) = 0;
    // The current page; empty when there is none.
    virtual std::shared_ptr<widget::Widget> currentMainViewItem() const = 0;
    // The central widget's utility bar (gui://studio/main/utilitybar).
    virtual std::shared_ptr<UtilityBar> utilityBar() const = 0;
    // Fills the utility bar with the studio commands; once per context.
    virtual void setupUtilityBar() = 0;
    virtual StudioCommands* commands() const = 0;

protected:
    explicit StudioContext(StudioFeature* feature);
};

} // namespace kvon::uiplatform::studio
