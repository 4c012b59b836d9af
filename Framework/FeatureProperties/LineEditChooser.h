#pragma once

// A line edit with a "..." button, for attributes picked through a dialog.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kvon {

class LineEditChooser : public QWidget {
    Q_OBJECT
public:
    explicit LineEditChooser(QWidget* parent = nullptr);
    ~LineEditChooser() override;

    QString text() const;
    QLineEdit* lineEdit() const { return m_edit; }
    QPushButton* chooseButton() const { return m_button; }

public Q_SLOTS:
    void setText(const QString& text);
    void setChooseButtonEnabled(bool enable);

Q_SIGNALS:
    // Edits by the user only.
    void valueChanged(const QString& text);
    void chooseClicked();

private:
    QLineEdit* m_edit;
    QPushButton* m_button;
};

} // namespace kvon
