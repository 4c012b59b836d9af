/*
 * Gives the edit session base its default constructor and destructor.
 */
#include "IEditSession.h"

namespace kvon {

IEditSession::IEditSession() = default;

IEditSession::~IEditSession() = default;

} // namespace kvon
