/*
 * Gives the image source interface its one out-of-line virtual destructor.
 */
#include "FlashImageCreator.h"

namespace kvon {

FlashImageCreator::~FlashImageCreator() = default;

} // namespace kvon
