#pragma once

// The base of editors over one editable extended combo box.

#include "MultiValueBase.h"

namespace kvon {

class ExtendedComboBox;

class MultiValueEditableComboBox : public MultiValueBase {
    Q_OBJECT

public:
    MultiValueEditableComboBox(ExtendedComboBox* box, QObject* parent);
    ~MultiValueEditableComboBox() override;

    ExtendedComboBox* comboBox() const { return m_box; }

public Q_SLOTS:
    virtual void markComplete(bool complete);

protected:
    ExtendedComboBox* m_box = nullptr;
};

} // namespace kvon
