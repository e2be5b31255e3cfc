#include "platform/math/Vector2.h"
