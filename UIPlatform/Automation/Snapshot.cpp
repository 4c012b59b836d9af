/*
 * Gives a default-made snapshot a non-null root, which moving from it takes away.
 */
#include <UIPlatform/Automation/Snapshot.h>

namespace kvon::ui {

Snapshot::Snapshot() : m_root(UIElement::Create()) {}
Snapshot::~Snapshot() = default;

} // namespace kvon::ui
