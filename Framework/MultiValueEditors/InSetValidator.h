#pragma once

// Takes the empty text and the members of a set; a text some member begins
// with (ignoring case) may still become one.

#include <QSet>
#include <QString>
#include <QValidator>

namespace kvon {

class InSetValidator : public QValidator {
    Q_OBJECT

public:
    explicit InSetValidator(QObject* parent);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    QSet<QString> m_set;
};

} // namespace kvon
