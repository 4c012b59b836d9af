#pragma once

// A text edit whose size hints are given when it is made, so a form can
// size a description box smaller (or larger) than QTextEdit's default.

#include <QSize>
#include <QTextEdit>

namespace kvon {

class ResizeableTextEdit : public QTextEdit {
    Q_OBJECT

public:
    ResizeableTextEdit(const QSize& minimumSizeHint, const QSize& sizeHint, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    QSize m_minimumSizeHint;
    QSize m_sizeHint;
};

} // namespace kvon
