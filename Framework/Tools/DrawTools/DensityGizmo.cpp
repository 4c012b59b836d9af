/*
 * Links one on-screen slider to a spacing value in both directions. Moves by the user arrive
 * through a command handler and leave as spacings through the call-back, while setSliderValue
 * pushes a value out to the display. Handler and widget are registered under fixed names that all
 * instances share, so a file-level pointer records which instance owns them. The display is looked
 * up again at each use, and every step that needs it is skipped when there is none.
 */
#include "DensityGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

namespace kvon {

namespace {

const char* const densitySliderId = "ID_Density_Slider";
const char* const densityWidget = "DensitySlider.swf";

// The slider that holds the command and the widget now. A new box makes
// its slider before the box it replaces is deleted, so a slider going away
// leaves both to a newer one.
const DensityGizmo* densityCurrentSlider = nullptr;

} // namespace

DensityGizmo::DensityGizmo(std::function<void(double)> spacingChanged, EditTool* tool, const LocalCS* cs,
                           double spacing, const BBox<3, float>& box, float offsetX, float offsetY)
    : m_tool(tool)
    , m_box(box)
    , m_offsetX(offsetX)
    , m_offsetY(offsetY)
    , m_localCS(cs ? *cs : LocalCS())
{
    if (HUDBaseGizmo* display = hud())
        display->Marshal_AddNumericControl(QString::fromLatin1(densitySliderId), QString(),
                                           QCoreApplication::translate("kvon::DensityGizmo", "Feature Density"), 0.0,
                                           100.0, 0.0, 0);
    if (KvonApplication* app = KvonApplication::Instance())
        app->CmdHandler().AddHandler(densitySliderId, [spacingChanged = std::move(spacingChanged)](const Dom& args) {
            // Captures only the call-back, not this object, so m_value stays as setSliderValue
            // left it. Slider 0 gives spacing 51, slider 100 gives 1.
            if (spacingChanged && args.size() > 0)
                spacingChanged(51.0 - args[size_t(0)].asDouble() * 0.5);
        });
    if (HUDBaseGizmo* display = hud())
        display->addWidget(QString::fromLatin1(densityWidget));
    densityCurrentSlider = this;
    // Spacing 26 puts the slider at (51 - 26) * 2 = 50.
    setSpacing(spacing);
    updatePosition();
}

DensityGizmo::~DensityGizmo()
{
    // A replaced slider must not remove the widget and handler that its successor has registered
    // under the same names.
    if (densityCurrentSlider != this)
        return;
    densityCurrentSlider = nullptr;
    if (HUDBaseGizmo* display = hud())
        display->removeWidget(QString::fromLatin1(densityWidget));
    if (KvonApplication* app = KvonApplication::Instance())
        app->CmdHandler().RemoveHandler(densitySliderId);
}

HUDBaseGizmo* DensityGizmo::hud() const
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    return view ? view->HUD() : nullptr;
}

void DensityGizmo::setSliderValue(double value)
{
    m_value = value;
    if (HUDBaseGizmo* display = hud())
        display->setCommandState(densitySliderId, Dom(value));
}

void DensityGizmo::updatePosition()
{
    HUDBaseGizmo* display = hud();
    const ICanvas* canvas = m_tool ? m_tool->canvas() : nullptr;
    if (!display || !canvas)
        return;
    // Until the display reports the widget, the call does nothing and the position is not
    // remembered, so a later call has to place it. Once seen, the widget is not asked for again.
    if (!m_widgetReady) {
        m_widgetReady = display->isWidget(QString::fromLatin1(densityWidget));
        if (!m_widgetReady)
            return;
    }
    // The box is in local coordinates; the offsets are added after projection, so they are screen
    // distances.
    const Vec3d centre = canvas->world2Screen(m_localCS.local2WorldPoint(Vec3d(m_box.center())));
    Dom position = Dom::Array();
    position.append(Dom(centre.x + m_offsetX));
    position.append(Dom(centre.y + m_offsetY));
    display->callWidgetFunction(QString::fromLatin1(densityWidget), QStringLiteral("setPosition"), position);
}

} // namespace kvon
