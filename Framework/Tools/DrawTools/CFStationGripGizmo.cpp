#include "CFStationGripGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_Data/TransitionKey.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <QCoreApplication>
#include <QMessageBox>

#include <cmath>

namespace kvon {

template <typename Key>
CFStationGripGizmo<Key>::~CFStationGripGizmo() = default;

template <typename Key>
bool CFStationGripGizmo<Key>::getStation(double& station) const
{
    const auto reader = this->model() ? this->model()->zoneReader() : nullptr;
    return reader && reader->transitionStation(this->key(), station);
}

template <typename Key>
bool CFStationGripGizmo<Key>::validateStation(double requested, double& station)
{
    station = requested;
    if (!this->validator() || !this->model())
        return true;
    return this->validator()->validateStation(this->model(), this->key(), requested, station);
}

template <typename Key>
bool CFStationGripGizmo<Key>::setStation(double station)
{
    const auto editor = this->model() ? this->model()->zoneEditor() : nullptr;
    double valid = station;
    if (!editor || !std::isfinite(station) || !validateStation(station, valid))
        return false;
    return editor->moveTransition(this->key(), valid);
}

template <typename Key>
bool CFStationGripGizmo<Key>::SetupToolBar()
{
    MiniToolBar* bar = this->miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate("kvon::CFGripGizmoBase", "Station:"));
    m_stationEdit = NewDisplayStationEdit(true);
    bar->addEdit(m_stationEdit);
    return true;
}

template <typename Key>
void CFStationGripGizmo<Key>::UpdateToolBarImpl()
{
    double station = 0.0;
    if (m_stationEdit && getStation(station))
        m_stationEdit->setValue(station);
    if (m_stationEdit)
        m_stationEdit->setReadOnly(this->pressed());
}

template <typename Key>
bool CFStationGripGizmo<Key>::OnMouseButtonUp(const MouseEvent& event)
{
    const bool result = CFGripGizmo<Key>::OnMouseButtonUp(event);
    if (m_stationEdit)
        m_stationEdit->setReadOnly(false);
    return result;
}

template <typename Key>
bool CFStationGripGizmo<Key>::UpdateValues()
{
    if (m_stationEdit && setStation(m_stationEdit->getValue()))
        return true;
    KvonApplication* app = KvonApplication::Instance();
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("kvon::CFGripGizmoBase", "Station Validation"),
                    QCoreApplication::translate("kvon::CFGripGizmoBase", "Station value invalid."), QMessageBox::Ok,
                    app ? app->MainWindow() : nullptr);
    box.setDefaultButton(QMessageBox::NoButton);
    box.exec();
    return false;
}

template class CFStationGripGizmo<Transitions::TransitionKey>;

} // namespace kvon
