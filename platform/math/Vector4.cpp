#include "platform/math/Vector4.h"
