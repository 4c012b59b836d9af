#include "Dom.h"
