#pragma once

// A length of several records: the records hold metres, the field shows
// and takes the display unit fixed at construction.

#include "MultiDoubleValue.h"

#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon {

class MultiLengthValue : public MultiDoubleValue {
    Q_OBJECT

public:
    MultiLengthValue(Unit unit, ExtendedLineEdit* edit, QObject* parent);
    ~MultiLengthValue() override;

    void set(double* value) override;

public Q_SLOTS:
    void onEdited() override;

protected:
    void showFirst(double value) override;

private:
    Unit m_unit;
};

} // namespace kvon
