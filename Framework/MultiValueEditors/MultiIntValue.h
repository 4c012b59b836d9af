#pragma once

// A non-negative integer of several records.

#include "MultiValueLineEdit.h"

#include <vector>

namespace kvon {

class MultiIntValue : public MultiValueLineEdit {
    Q_OBJECT

public:
    MultiIntValue(ExtendedLineEdit* edit, QObject* parent);
    ~MultiIntValue() override;

    void set(int* value);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    std::vector<int*> m_values;
};

} // namespace kvon
