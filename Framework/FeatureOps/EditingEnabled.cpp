#include "EditingEnabled.h"

#include <QByteArray>
#include <QtGlobal>

namespace kvon {

EditingEnabled::EditingEnabled()
{
    const QByteArray value = qEnvironmentVariable("Ulvar.Testing.ActivateEditableModelTiles", "false").toUtf8();
    setState(value.toUpper() == "TRUE" ? CheckState::Passing : CheckState::Failing, false);
}

EditingEnabled::~EditingEnabled() = default;

EditingEnabled& EditingEnabled::Global()
{
    static EditingEnabled instance;
    return instance;
}

namespace {
// Built when the library loads: the environment of the start is what counts.
[[maybe_unused]] const EditingEnabled& editingEnabledAtLoad = EditingEnabled::Global();
} // namespace

} // namespace kvon
