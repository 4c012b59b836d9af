#pragma once

// Dims the application's main window while a modal dialog is open: a
// frameless, translucent tool window over the main window's area, filled
// with black at 60 %, that follows the main window's moves and resizes. It
// dims for as long as it exists. Without a main window it does nothing.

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
    // The cover takes the main window's geometry; the shade fills the cover.
    void update();

    // A Qt child of the main window: gone when the main window goes first.
    QPointer<QFrame> m_cover;
    QPointer<QFrame> m_shade;
    QPointer<QWidget> m_mainWindow;
};

} // namespace uiplatform
} // namespace kvon
