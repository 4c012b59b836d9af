#include "ResizeableTextEdit.h"

namespace kvon {

ResizeableTextEdit::ResizeableTextEdit(const QSize& minimumSizeHint, const QSize& sizeHint, QWidget* parent)
    : QTextEdit(parent)
    , m_minimumSizeHint(minimumSizeHint)
    , m_sizeHint(sizeHint)
{
}

QSize ResizeableTextEdit::minimumSizeHint() const
{
    return m_minimumSizeHint;
}

QSize ResizeableTextEdit::sizeHint() const
{
    return m_sizeHint;
}

} // namespace kvon
