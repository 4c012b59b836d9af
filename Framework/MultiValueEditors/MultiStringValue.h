#pragma once

// A text of several records. Read-only texts take part in the comparison
// but are never written.

#include "MultiValueLineEdit.h"

#include <string>
#include <vector>

namespace kvon {

class MultiStringValue : public MultiValueLineEdit {
    Q_OBJECT

public:
    MultiStringValue(ExtendedLineEdit* edit, QObject* parent);
    ~MultiStringValue() override;

    void set(std::wstring* value);
    void setReadOnly(const wchar_t* text);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    std::vector<std::wstring*> m_values;
    std::vector<std::wstring> m_shown;
    QString m_lastText;
};

} // namespace kvon
