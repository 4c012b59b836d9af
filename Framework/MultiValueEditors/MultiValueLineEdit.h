#pragma once

// The base of editors over one extended line edit.

#include "MultiValueBase.h"

namespace kvon {

class ExtendedLineEdit;

class MultiValueLineEdit : public MultiValueBase {
    Q_OBJECT

public:
    MultiValueLineEdit(ExtendedLineEdit* edit, QObject* parent);
    ~MultiValueLineEdit() override;

    ExtendedLineEdit* lineEdit() const { return m_edit; }

public Q_SLOTS:
    // False shows the missing-field mark in the field; true takes it away.
    virtual void markComplete(bool complete);

protected:
    // Whether the user changed the text since it was last shown: tabbing
    // through a field writes nothing.
    bool takeUserEdit() const;

    ExtendedLineEdit* m_edit = nullptr;
};

} // namespace kvon
