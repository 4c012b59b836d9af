// A plug-in: loaded at run time with its own local scope, as the program's
// plug-ins are.
#include "BindSideA.h"
#include "BindThing.h"

using namespace bindtest;

#define BIND_SIDE "C"
#define BIND_SIDE_FUNCTION bindSidePlugin
#include "BindSide.inc"

extern "C" Side oriv_test_bind_side() { return bindSidePlugin(); }
