#pragma once

// A flag of several records on a check box: differing records show the
// partly checked state; a click writes the new state into every record.

#include "MultiValueBase.h"

#include <vector>

class QCheckBox;

namespace kvon {

class MultiBoolValue : public MultiValueBase {
    Q_OBJECT

public:
    MultiBoolValue(QCheckBox* box, QObject* parent);
    ~MultiBoolValue() override;

    void set(bool* value);

public Q_SLOTS:
    void reset() override;
    void onStateChanged();

private:
    QCheckBox* m_box = nullptr;
    std::vector<bool*> m_values;
};

} // namespace kvon
