#pragma once

// Asks the user to click one road and waits for it: exec pushes the
// selector's tool and processes events until the road is picked (1), the
// pick is cancelled or the tool loses its view (0), or the application
// announces no active view (2, the tool taken off the tool stack and gone).
// After 1 the picked road's definition and the document's selection set
// (holding the road) are kept. Used once.
//
// Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kvon {

class GeometryBuffer;
class KvonView;
class SelectionSet;

class ConstrainedRoadSelector : public QObject {
    Q_OBJECT

public:
    explicit ConstrainedRoadSelector(
        const QString& prompt = QCoreApplication::translate("kvon::ConstrainedRoadSelector",
                                                            "Click a component road to follow for the camera path ..."),
        bool promptAtCursor = false, QWidget* parent = nullptr, std::shared_ptr<GeometryBuffer> bounds = nullptr);
    ~ConstrainedRoadSelector() override;

    int exec();
    ClassFeatureID GetSelectedClassFeatureID() const;
    std::shared_ptr<SelectionSet> GetSelectionSet() const;
    void setSelectedClassFeatureID(const ClassFeatureID& id);
    void setSelectionSet(const std::shared_ptr<SelectionSet>& selection);
    // The selector's tool; null once released.
    class AlignmentSelectionTool* tool() const;

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();

protected Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* view);

private:
    struct ConstrainedRoadSelectorImpl;
    std::shared_ptr<ConstrainedRoadSelectorImpl> m_impl;
    int m_result = -1;
};

} // namespace kvon
