/*
 * Turns the slider into a command, and the command's state back into a slider position. A static
 * initialiser registers a factory with HUDMovie, so that the movie can make the panel by name.
 * From then on "setPosition" calls record the point and reveal the panel once, letting go of the
 * slider raises COMMAND, and setValue moves the slider with its signals blocked.
 */
#include "HUDDensitySliderPanel.h"

#include <Studio/CanvasUI/HUDMovie.h>

#include <Oriv_Flarex/FlarexMovie.h>

#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

// Initialised from a literal, so it is already set when the registration below runs during dynamic
// initialisation.
const char* const HUDDensitySliderPanel::PANEL = "DensitySlider.swf";
const char* const HUDDensitySliderPanel::COMMAND = "ID_Density_Slider";

namespace {

// The HUD movie makes this panel when the density gizmo loads the widget.
const bool hudDensitySliderRegistered = [] {
    HUDMovie::RegisterPanel(HUDDensitySliderPanel::PANEL, [](FlarexMovie* movie, QWidget* parent) -> HUDPanel* {
        return new HUDDensitySliderPanel(movie, parent);
    });
    return true;
}();

} // namespace

HUDDensitySliderPanel::HUDDensitySliderPanel(FlarexMovie* movie, QWidget* parent)
    : HUDPanel(movie, PANEL, parent)
    , m_slider(new QSlider(Qt::Horizontal, content()))
{
    (void)hudDensitySliderRegistered;
    setTitle(tr("Feature Density"));
    m_slider->setObjectName(QStringLiteral("DensitySlider"));
    m_slider->setRange(0, 100);
    contentLayout()->addWidget(m_slider);
    // One change of spacing, and one undo step, per letting go.
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        Dom arguments = Dom::Array();
        arguments.append(double(m_slider->value()));
        raiseCommand(COMMAND, arguments);
    });
    addFunction("setPosition", [this, movie](const Dom& arguments) {
        if (!arguments.isArray() || arguments.size() < 2)
            return;
        m_boxPosition = QPoint(int(std::lround(arguments[size_t(0)].asDouble(0.0))),
                               int(std::lround(arguments[size_t(1)].asDouble(0.0))));
        // Loaded hidden: shown once the box has placed it.
        if (!m_shown && movie) {
            // Set before the call, so that a "setPosition" arriving during it cannot toggle the
            // panel again. Without a movie the flag stays false.
            m_shown = true;
            Dom on = Dom::Array();
            on.append(PANEL);
            on.append(true);
            movie->callFunction("TogglePanel", on);
        }
    });
}

HUDDensitySliderPanel::~HUDDensitySliderPanel() = default;

void HUDDensitySliderPanel::setValue(double value)
{
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::lround(value)));
}

} // namespace kvon
