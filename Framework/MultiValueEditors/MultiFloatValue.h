#pragma once

// A single-precision number of several records; with empty values allowed
// the empty text is NaN.

#include "MultiValueLineEdit.h"

#include <vector>

namespace kvon {

class MultiFloatValue : public MultiValueLineEdit {
    Q_OBJECT

public:
    MultiFloatValue(ExtendedLineEdit* edit, QObject* parent, bool allowEmpty);
    ~MultiFloatValue() override;

    void set(float* value);
    void setRange(float bottom, float top, int decimals);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    bool m_allowEmpty;
    std::vector<float*> m_values;
};

} // namespace kvon
