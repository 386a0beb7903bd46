// A display file that reaches up to app/.
#pragma once

#include "app/program.h"
