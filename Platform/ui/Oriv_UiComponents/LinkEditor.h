#pragma once

// The modal "Edit Link" dialog: a feature link (a web address or a file
// path) in which "%NAME%" stands for the feature's value of attribute NAME.
// The attributes offered are inserted at the cursor. Callers fill it, run
// exec (1 accepted) and read the text back.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

namespace kvon {

class LinkEditor : public QDialog {
    Q_OBJECT

public:
    // `names` and `displayNames`: the attributes offered for insertion.
    LinkEditor(const QStringList& names, const QStringList& displayNames, QWidget* parent);
    ~LinkEditor() override;

    QString getText() const;
    void setText(const QString& text);
    // Puts "%NAME%" at the cursor.
    void insertAttribute(const QString& name);

private:
    QStringList m_names;
    QLineEdit* m_edit;
    QComboBox* m_attributes;
    QDialogButtonBox* m_buttons;
};

} // namespace kvon
