#include "platform/math/Quaternion.h"
