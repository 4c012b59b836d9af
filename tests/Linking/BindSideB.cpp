/*
 * Compiles the same side code once more, here as bindSideB.
 */
#include "BindSideA.h"
#include "BindSideB.h"
#include "BindThing.h"

using namespace bindtest;

#define BIND_SIDE "B"
#define BIND_SIDE_FUNCTION bindSideB
#include "BindSide.inc"
