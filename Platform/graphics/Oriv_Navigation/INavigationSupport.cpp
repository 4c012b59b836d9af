/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "INavigationSupport.h"

namespace kvon {

INavigationSupport::~INavigationSupport() = default;

} // namespace kvon
