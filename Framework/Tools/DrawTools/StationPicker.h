#pragma once

// Runs a station picker tool for a caller and hands the picked stations
// back through stationsPicked once the tool finishes; not modal. Each
// activation starts with no stations picked, so a second pick never hands
// back the first one's.
//
// Main thread only.

#include <Framework/Signals/signals.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <QObject>

#include <memory>
#include <vector>

class QWidget;

namespace kvon {

class LocalCSTransforms;

namespace ui {

class StationPickerToolBase;

class StationPicker : public QObject {
    Q_OBJECT

public:
    // Takes the tool (the pointer is left empty); the road and transforms
    // are those the tool was built with.
    StationPicker(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                  std::unique_ptr<StationPickerToolBase>& tool, QWidget* parent = nullptr);
    ~StationPicker() override;

    void activeTool();
    void deactiveTool();
    StationPickerToolBase* tool() const { return m_tool.get(); }

    signals::signal<void(const std::vector<double>&)> stationsPicked;

public Q_SLOTS:
    virtual void onAccepted();
    virtual void onCanceled();

private:
    std::unique_ptr<StationPickerToolBase> m_tool;
};

} // namespace ui
} // namespace kvon
