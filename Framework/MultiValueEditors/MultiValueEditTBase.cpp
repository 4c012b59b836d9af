/*
 * Supplies editing handlers that do nothing, so a subclass overrides just those it needs.
 */
#include "MultiValueEditTBase.h"

namespace kvon {

MultiValueEditTBase::MultiValueEditTBase(QObject* parent)
    : MultiValueBase(parent)
{
}

MultiValueEditTBase::~MultiValueEditTBase() = default;

void MultiValueEditTBase::onEntered() {}

void MultiValueEditTBase::onEdited() {}

} // namespace kvon
