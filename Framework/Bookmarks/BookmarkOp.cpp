/*
 * Puts the writeable document check into the operation's check sequence at construction, unless
 * told to skip it.
 */
#include "BookmarkOp.h"

#include <Framework/FeatureOps/WriteableDocCheck.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>

namespace kvon {

BookmarkOp::BookmarkOp(bool skipChecks)
{
    if (!skipChecks)
        checks()->addCheck(&WriteableDocCheck::Get());
}

BookmarkOp::~BookmarkOp() = default;

} // namespace kvon
