#pragma once

#include <Oriv_Base/Base.h>
#include <UIPlatform/API/Widget.h>
#include "Sub/Studio/Local.h"
