/*
 * Defines bindStrongData and compiles the common side code as bindSideA.
 */
#include "BindSideA.h"
#include "BindThing.h"

using namespace bindtest;

int bindStrongData = 7;

#define BIND_SIDE "A"
#define BIND_SIDE_FUNCTION bindSideA
#include "BindSide.inc"
