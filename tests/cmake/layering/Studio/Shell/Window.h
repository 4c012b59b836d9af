#pragma once

#include <Framework/Core/Document.h>
