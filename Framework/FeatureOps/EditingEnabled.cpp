#include "EditingEnabled.h"

#include <QByteArray>

namespace kvon {

namespace {
// Built when the library loads, so the variable is read then.
EditingEnabled s_editingEnabled;
} // namespace

EditingEnabled::EditingEnabled()
{
    const QByteArray value = qgetenv("Ulvar.Testing.ActivateEditableModelTiles");
    const QByteArray setting = value.isNull() ? QByteArray("false") : value;
    setState(setting.toUpper() == "TRUE" ? CheckState::Passing : CheckState::Failing, false);
}

EditingEnabled::~EditingEnabled() = default;

EditingEnabled& EditingEnabled::Global()
{
    return s_editingEnabled;
}

} // namespace kvon
