#include "StationPickerToolBaseWithMTB.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <QCoreApplication>
#include <QLabel>

#include <cmath>

namespace kvon {
namespace ui {

namespace {

QString stationPickerMTBText(const char* text)
{
    return QCoreApplication::translate("kvon::ui::StationPickerToolBaseWithMTB", text);
}

} // namespace

StationPickerToolBaseWithMTB::StationPickerToolBaseWithMTB(const ClassFeatureID& road,
                                                           const LocalCSTransforms* transforms, QObject* parent)
    : StationPickerToolBase(road, transforms, parent)
{
    setupToolBar();
}

StationPickerToolBaseWithMTB::~StationPickerToolBaseWithMTB()
{
    // A focused field reports its editing finished while the bar goes; this
    // tool is half destroyed by then.
    if (m_toolBar) {
        m_toolBar->disconnect(this);
        for (QObject* child : m_toolBar->findChildren<QObject*>())
            child->disconnect(this);
    }
    delete m_toolBar.data();
}

MiniToolBar* StationPickerToolBaseWithMTB::CreateStationToolBar(QObject* owner, QWidget* view,
                                                               const QString& objectName, const QString& label,
                                                               StationMiniToolBarEdit*& edit)
{
    KvonApplication* app = KvonApplication::Instance();
    auto* bar = new MiniToolBar(app ? app->MainWindow() : nullptr, view, QString());
    bar->setObjectName(objectName);
    bar->init(app ? app->UserSettings() : nullptr);
    bar->addLabel(label);
    edit = NewDisplayStationEdit(true);
    QObject::connect(edit, SIGNAL(textEdited(const QString&)), owner, SLOT(updateStation()));
    QObject::connect(edit, SIGNAL(editingFinished()), owner, SLOT(onEditingFinished()));
    bar->addEdit(edit);
    bar->show();
    bar->focus(true);
    edit->setValue(0.0);
    return bar;
}

bool StationPickerToolBaseWithMTB::setupToolBar()
{
    if (m_toolBar)
        return false;
    m_toolBar = CreateStationToolBar(this, m_view, QStringLiteral("SplitGradingMTB"), stationPickerMTBText("Station:"),
                                     m_stationEdit);
    m_lastToolBarPos = Vec2i(0, 0);
    return true;
}

void StationPickerToolBaseWithMTB::updatePosition(const Vec2i& screen)
{
    StationPickerToolBase::updatePosition(screen);
    updateToolBar(screen);
}

void StationPickerToolBaseWithMTB::updateToolBar(const Vec2i& screen)
{
    if (!m_toolBar || !m_stationEdit || !m_hasLocation)
        return;
    updateToolBarPos(screen);
    m_stationEdit->setValue(m_currentLocation.station);
    m_toolBar->focus(true);
}

void StationPickerToolBaseWithMTB::updateToolBarPos(const Vec2i& screen)
{
    const Vec2i pos(int(screen.x - m_toolBar->width() * 0.5), int(screen.y - m_toolBar->height() * 2.0));
    if (pos.x == m_lastToolBarPos.x && pos.y == m_lastToolBarPos.y)
        return;
    m_toolBar->setScreenPos(pos.x, pos.y, true);
    m_lastToolBarPos = pos;
}

void StationPickerToolBaseWithMTB::updateStation()
{
    m_editFinished = false;
    // Any station the edit reads is taken, 0 included: only text that is no
    // station is left alone.
    const double station = m_stationEdit ? m_stationEdit->getValue() : std::nan("");
    if (!std::isnan(station)) {
        updateCurrentPoint(station);
        if (m_hasLocation)
            drawGraphics();
    }
    QLabel* label = helpLabel();
    if (!label)
        return;
    if (m_hasLocation) {
        label->hide();
        return;
    }
    ShowPickPrompt(label, stationPickerMTBText("Invalid point"), 14.5);
}

void StationPickerToolBaseWithMTB::onEditingFinished()
{
    m_editFinished = true;
    if (m_hasLocation)
        onStationSelected();
}

void StationPickerToolBaseWithMTB::onStationSelected()
{
    StationPickerToolBase::onStationSelected();
    if (m_toolBar)
        m_toolBar->focus(true);
}

} // namespace ui
} // namespace kvon
