#include "ExtendedLineEdit.h"

#include <QAction>

namespace kvon {

ExtendedLineEdit::ExtendedLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

ExtendedLineEdit::~ExtendedLineEdit() = default;

void ExtendedLineEdit::registerButton(QAction* action)
{
    if (action && !hasButton(action))
        addAction(action, QLineEdit::TrailingPosition);
}

void ExtendedLineEdit::unregisterButton(QAction* action)
{
    if (action)
        removeAction(action);
}

bool ExtendedLineEdit::hasButton(QAction* action) const
{
    return action && actions().contains(action);
}

} // namespace kvon
