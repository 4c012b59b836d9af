#pragma once

// A number of several records; NaN is no value and agrees with any other.

#include "MultiValueLineEdit.h"

#include <vector>

namespace kvon {

class MultiDoubleValue : public MultiValueLineEdit {
    Q_OBJECT

public:
    MultiDoubleValue(ExtendedLineEdit* edit, QObject* parent);
    ~MultiDoubleValue() override;

    virtual void set(double* value);

public Q_SLOTS:
    void reset() override;
    virtual void onEdited();

protected:
    // Shows the first value as the editor's display shows it.
    virtual void showFirst(double value);
    // Writes the number (already in the records' unit) into every record.
    void writeAll(double value);
    // The text as a number; false when it holds none.
    bool readNumber(double& value) const;

    std::vector<double*> m_values;
};

} // namespace kvon
