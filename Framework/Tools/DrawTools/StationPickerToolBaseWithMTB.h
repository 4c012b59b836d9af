#pragma once

// A station picker tool with a floating mini tool bar beside the cursor in
// which the user reads the station under the cursor and may type one:
// typing moves the location there (through updateCurrentPoint), finishing
// the edit picks it.
//
// Main thread only.

#include <Framework/Tools/DrawTools/StationPickerToolBase.h>

#include <Oriv_UiComponents/MiniToolBar.h>

#include <QPointer>

namespace kvon {

class StationMiniToolBarEdit;

namespace ui {

class StationPickerToolBaseWithMTB : public StationPickerToolBase {
    Q_OBJECT

public:
    StationPickerToolBaseWithMTB(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                                 QObject* parent = nullptr);
    ~StationPickerToolBaseWithMTB() override;

    MiniToolBar* toolBar() const { return m_toolBar; }

    // The station bar of the pickers: a bar named `objectName` over the view
    // with the label and a station edit (shown 0) whose edits and finishing
    // go to the owner's slots updateStation() and onEditingFinished().
    static MiniToolBar* CreateStationToolBar(QObject* owner, QWidget* view, const QString& objectName,
                                             const QString& label, StationMiniToolBarEdit*& edit);
    StationMiniToolBarEdit* stationEdit() const { return m_stationEdit; }

public Q_SLOTS:
    void updateStation();
    void onEditingFinished();

protected:
    void updatePosition(const Vec2i& screen) override;
    void onStationSelected() override;
    // Sets currentLocation and hasLocation for a typed station.
    virtual void updateCurrentPoint(double station) = 0;

    // False when the bar exists already.
    bool setupToolBar();
    void updateToolBar(const Vec2i& screen);
    void updateToolBarPos(const Vec2i& screen);

    QPointer<MiniToolBar> m_toolBar;
    StationMiniToolBarEdit* m_stationEdit = nullptr; // owned by the bar
    Vec2i m_lastToolBarPos;
    bool m_editFinished = false;
};

} // namespace ui
} // namespace kvon
