/*
 * Drives a HUD widget by name: each call wraps its values in a JSON array and forwards them to one
 * widget function. These calls pass through ready(), and what arrives before the widget has loaded
 * is dropped, not queued, so position and labels have to be sent again later. The view is held
 * weakly, so the gizmo may outlive it and then does nothing.
 */
#include <Framework/Tools/Measurement/CrossHairsGizmo.h>

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Framework/Tools/Measurement/MeasurementData.h>

#include <Oriv_Json/Dom.h>

#include <QString>

namespace kvon {

namespace {

HUDBaseGizmo* crossHairsHUD(KvonView* view)
{
    return view ? view->HUD() : nullptr;
}

// Even a single value is wrapped: Show sends [true], and setPosition(3, 4) sends [3.0, 4.0].
Dom crossHairsArray(std::initializer_list<Dom> values)
{
    Dom array = Dom::Array();
    for (const Dom& value : values)
        array.append(value);
    return array;
}

std::string crossHairsUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

} // namespace

CrossHairsGizmo::CrossHairsGizmo(KvonView* view) : m_view(view)
{
    if (HUDBaseGizmo* hud = crossHairsHUD(view))
        hud->addWidget(QString::fromLatin1(WIDGET));
}

CrossHairsGizmo::~CrossHairsGizmo()
{
    if (HUDBaseGizmo* hud = crossHairsHUD(m_view))
        hud->removeWidget(QString::fromLatin1(WIDGET));
}

bool CrossHairsGizmo::ready()
{
    // A loaded widget is remembered and not looked up again, but the HUD is fetched on every call
    // because the view can vanish in between. Callers rely on that when they dereference the HUD
    // unchecked.
    if (!m_ready)
        if (HUDBaseGizmo* hud = crossHairsHUD(m_view))
            m_ready = hud->isWidget(QString::fromLatin1(WIDGET));
    return m_ready && crossHairsHUD(m_view);
}

void CrossHairsGizmo::Show()
{
    if (ready())
        crossHairsHUD(m_view)->callWidgetFunction(QString::fromLatin1(WIDGET), QStringLiteral("setVisible"),
                                                  crossHairsArray({Dom(true)}));
}

void CrossHairsGizmo::Hide()
{
    if (ready())
        crossHairsHUD(m_view)->callWidgetFunction(QString::fromLatin1(WIDGET), QStringLiteral("setVisible"),
                                                  crossHairsArray({Dom(false)}));
}

void CrossHairsGizmo::setPosition(float x, float y)
{
    if (ready())
        crossHairsHUD(m_view)->callWidgetFunction(QString::fromLatin1(WIDGET), QStringLiteral("setPosition"),
                                                  crossHairsArray({Dom(double(x)), Dom(double(y))}));
}

void CrossHairsGizmo::setValidMode(bool valid)
{
    // A request made too early leaves m_validMode alone, so repeating it after loading still
    // counts as a change. The flag starts true, hence a first setValidMode(true) sends nothing.
    if (valid == m_validMode || !ready())
        return;
    crossHairsHUD(m_view)->callWidgetFunction(QString::fromLatin1(WIDGET), QStringLiteral("setValidMode"),
                                              crossHairsArray({Dom(valid)}));
    m_validMode = valid;
}

void CrossHairsGizmo::updateData(const RangeData* data)
{
    if (!m_validMode || !data || data->empty() || !ready())
        return;
    std::wstring heading, inclination, altitude, distance;
    data->headingStr(heading);
    data->inclinationStr(inclination);
    data->verticalDistanceStr(altitude);
    data->lengthStr(distance);
    // The labels are told apart by position alone, so this order must stay.
    crossHairsHUD(m_view)->callWidgetFunction(
        QString::fromLatin1(WIDGET), QStringLiteral("setLabels"),
        crossHairsArray({Dom(crossHairsUtf8(heading)), Dom(crossHairsUtf8(inclination)), Dom(crossHairsUtf8(altitude)),
                         Dom(crossHairsUtf8(distance))}));
}

} // namespace kvon
