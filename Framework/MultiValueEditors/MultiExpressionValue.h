#pragma once

// An expression or filter text of several records, in an expression edit.

#include "MultiValueEditableComboBox.h"

#include <string>
#include <vector>

namespace kvon {

class ExpressionLineEdit;

class MultiExpressionValue : public MultiValueEditableComboBox {
    Q_OBJECT

public:
    MultiExpressionValue(ExpressionLineEdit* edit, QObject* parent);
    ~MultiExpressionValue() override;

    void set(std::wstring* value);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    std::vector<std::wstring*> m_values;
    std::wstring m_first;
    QString m_lastText;
};

} // namespace kvon
