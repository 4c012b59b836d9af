#pragma once

// The cell editor of a new file path: a line edit and a "..." button that
// picks a file like the original.

#include <QString>
#include <QWidget>

class QLineEdit;

namespace kvon {

class FileEdit : public QWidget {
    Q_OBJECT

public:
    FileEdit(const QString& original, QWidget* parent);
    ~FileEdit() override;

    QLineEdit* lineEdit() const { return m_edit; }

public Q_SLOTS:
    void onFileDialog();

private:
    QLineEdit* m_edit = nullptr;
    QString m_original;
};

} // namespace kvon
