#pragma once

// A coordinate system (WKT text) of several records on the coordinate-
// system field.

#include "MultiValueBase.h"

#include <string>
#include <vector>

namespace kvon {

class CSLineEdit;

class MultiWktValue : public MultiValueBase {
    Q_OBJECT

public:
    MultiWktValue(CSLineEdit* edit, QObject* parent);
    ~MultiWktValue() override;

    void set(std::wstring* value);
    void markComplete(bool complete);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    CSLineEdit* m_edit = nullptr;
    std::vector<std::wstring*> m_values;
};

} // namespace kvon
