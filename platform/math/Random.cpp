#include "platform/math/Random.h"
