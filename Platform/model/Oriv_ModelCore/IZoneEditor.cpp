/*
 * Holds the zone editor's defaulted destructor; every other virtual is pure.
 */
#include "IZoneEditor.h"

namespace kvon::ModelCore {

IZoneEditor::~IZoneEditor() = default;

} // namespace kvon::ModelCore
