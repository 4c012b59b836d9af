#pragma once

#include <Oriv_Base/Base.h>
#include <signals.h>
// #include <UIPlatform/API/Widget.h> (a comment, not an include)

int goodIndex[2] = {0, 1}; // ";" and "[" on code lines
