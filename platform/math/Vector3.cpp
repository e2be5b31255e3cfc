#include "platform/math/Vector3.h"
