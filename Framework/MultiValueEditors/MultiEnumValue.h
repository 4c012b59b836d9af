#pragma once

// An enumeration of several records picked from a read-only combo box whose
// items carry their integer keys.

#include "MultiValueEditableComboBox.h"

#include <QIcon>
#include <QMap>
#include <QPair>
#include <QSize>

#include <vector>

namespace kvon {

class MultiEnumValue : public MultiValueEditableComboBox {
    Q_OBJECT

public:
    MultiEnumValue(const QMap<int, QPair<QString, QIcon>>& items, ExtendedComboBox* box, QSize iconSize,
                   QObject* parent);
    MultiEnumValue(const QMap<int, QString>& items, ExtendedComboBox* box, QObject* parent);
    MultiEnumValue(ExtendedComboBox* box, QObject* parent);
    ~MultiEnumValue() override;

    void reset(const QMap<int, QPair<QString, QIcon>>& items);
    void reset(const QMap<int, QString>& items);
    void set(int* value);

public Q_SLOTS:
    void reset() override;
    void onEdited(int index);

private:
    void ctor(QSize iconSize);
    int indexOf(int key) const;

    std::vector<int*> m_values;
};

} // namespace kvon
