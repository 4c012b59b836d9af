/*
 * Declares the function that reports what the second side sees.
 */
#pragma once

#include "BindShared.h"

bindtest::Side bindSideB();
