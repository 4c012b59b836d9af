#pragma once

// Dims the application's main window while a modal dialog is open: a child
// widget laid over the main window's whole area, filled with black at 60 %,
// that follows the main window's resizes. Being a child (not a translucent
// window of its own) it dims the same with or without a compositing window
// manager. It dims for as long as it exists. Without a main window it does
// nothing.

#include <QObject>
#include <QPointer>

class QFrame;
class QWidget;

namespace kvon {
namespace uiplatform {

class LightBoxBackground : public QObject {
public:
    LightBoxBackground();
    ~LightBoxBackground() override;

    LightBoxBackground(const LightBoxBackground&) = delete;
    LightBoxBackground& operator=(const LightBoxBackground&) = delete;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first top-level widget that inherits QMainWindow, or null.
    QWidget* mainWindow() const;
    // The cover fills the main window and stays above its other children;
    // the shade fills the cover.
    void update();

    // A Qt child of the main window: gone when the main window goes first.
    QPointer<QFrame> m_cover;
    QPointer<QFrame> m_shade;
    QPointer<QWidget> m_mainWindow;
};

} // namespace uiplatform
} // namespace kvon
