#pragma once

// Asks the user for a region of a design road and waits for it: exec
// pushes the picker's tool and processes events until the region (or, with
// Enter at once, the whole road) is accepted (1), the pick is cancelled or
// the tool loses its view (0), or the document closes (2, the tool taken
// off the tool stack). Call setGizmoWidth before exec: without the road's
// edges no band is drawn and getStartEndStation fails.
//
// Main thread only.

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace kvon {

class ConstrainedRegionPickerTool;
class ConstraintManager;
class KvonDocument;
class KvonView;
class LocalCSTransforms;

class ConstrainedRegionPicker : public QObject {
    Q_OBJECT

public:
    ConstrainedRegionPicker(std::shared_ptr<ConstraintManager> manager, const LocalCSTransforms* transforms,
                            QWidget* parent = nullptr);
    ~ConstrainedRegionPicker() override;

    void setGizmoWidth(double offsetA, double offsetB);
    int exec();
    bool getStartEndStation(double& start, double& end) const;
    ConstrainedRegionPickerTool* tool() const { return m_tool.get(); }

Q_SIGNALS:
    void roadRegionSelected(double length);

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();

protected Q_SLOTS:
    void onDocumentClosing(kvon::KvonDocument* document);

private:
    QPointer<KvonView> m_view;
    std::shared_ptr<ConstrainedRegionPickerTool> m_tool;
    int m_result = -1;
};

} // namespace kvon
