#pragma once

// A text of several records chosen from a list of labels: only the labels
// allowed for every record are offered; the records hold the values behind
// the labels.

#include "MultiValueEditableComboBox.h"

#include <QMap>

#include <set>
#include <string>
#include <vector>

namespace kvon {

class InSetValidator;

class MultiStringListValue : public MultiValueEditableComboBox {
    Q_OBJECT

public:
    MultiStringListValue(ExtendedComboBox* box, QObject* parent, const QMap<std::wstring, QString>& labels);
    ~MultiStringListValue() override;

    void set(std::wstring* value, const std::set<std::wstring>& choices);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    QMap<std::wstring, QString> m_labels;
    InSetValidator* m_validator = nullptr;
    std::vector<std::wstring*> m_values;
};

} // namespace kvon
