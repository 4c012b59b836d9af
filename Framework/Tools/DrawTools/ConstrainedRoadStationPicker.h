#pragma once

// Asks the user to click a point on one road and waits for it: exec pushes
// the picker's tool and processes events until a point on the road is
// clicked (1), the pick is cancelled or the tool loses its view (0), or the
// application announces no active view (2, the tool taken off the tool
// stack and gone). After 1 the picked station and offset are kept, in the
// length display unit.
//
// Main thread only.

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace kvon {

class ConstrainedRoadStationPickerTool;
class GeometryBuffer;
class KvonView;

class ConstrainedRoadStationPicker : public QObject {
    Q_OBJECT

public:
    ConstrainedRoadStationPicker(int64_t& roadFeatureId, const QString& prompt, bool promptAtCursor = false,
                                 QWidget* parent = nullptr, std::shared_ptr<GeometryBuffer> bounds = nullptr);
    ~ConstrainedRoadStationPicker() override;

    int exec();
    double GetPickedStation() const;
    double GetPickedStationOffset() const;
    void setPickedStation(double station);
    void SetPickedStationOffset(double offset);
    // The picker's tool; null once released.
    ConstrainedRoadStationPickerTool* tool() const;

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();

protected Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* view);

private:
    struct ConstrainedRoadStationPickerImpl;
    std::shared_ptr<ConstrainedRoadStationPickerImpl> m_impl;
    int m_result = -1;
};

} // namespace kvon
