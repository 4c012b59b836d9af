#pragma once

// A 3-D vector of several records on three fields; each component is
// compared and written on its own.

#include "MultiValueBase.h"

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class ExtendedLineEdit;

class MultiVec3dValue : public MultiValueBase {
    Q_OBJECT

public:
    MultiVec3dValue(ExtendedLineEdit* x, ExtendedLineEdit* y, ExtendedLineEdit* z, QObject* parent, bool allowEmpty);
    ~MultiVec3dValue() override;

    void set(Vec<3, double>* value);
    void markComplete(bool x, bool y, bool z);
    // Refuses, with a message titled `what`, a typed value not above `bottom`;
    // the records keep what they had.
    void refuseNotAbove(double bottom, const QString& what);

public Q_SLOTS:
    void reset() override;
    void onEditedX();
    void onEditedY();
    void onEditedZ();

private:
    void edited(int component);
    void showComponent(int component);

    ExtendedLineEdit* m_edits[3] = {nullptr, nullptr, nullptr};
    std::vector<Vec<3, double>*> m_values;
    double m_bottom = 0;
    bool m_bounded = false;
    QString m_what;
};

} // namespace kvon
