#pragma once

#include "BindShared.h"

extern int bindStrongData; // defined in the first library only
bindtest::Side bindSideA();
