#pragma once

#include <Oriv_Platform/ClassFeatureID.h>

#include <QObject>
#include <signals.h>

#include <cstdint>

namespace kvon {

// Base of the framework's selection-set helpers: turns the document's
// notifications into the two signals the panels listen to.
class ISelectionSetHelper : public QObject {
    Q_OBJECT
public:
    explicit ISelectionSetHelper(QObject* parent = nullptr) : QObject(parent) {}
    ~ISelectionSetHelper() override = default;

    // true: the selection changed; false: features changed.
    signals::signal<void(bool)> modelChanged;
    signals::signal<void()> unitsChanged;

protected Q_SLOTS:
    virtual void onFeaturesChanged(kvon::ClassID classID);
    virtual void onFeatureChanged(kvon::ClassID classID, qint64 featID);
    virtual void onSelectionChanged();
    virtual void onUnitsChanged();
};

} // namespace kvon
