#pragma once

// Moved to tests/support so platform tests share it; kept for includes on branches in flight.
#include "tests/support/FieldAccess.h"
