#include "platform/math/Matrix4x4.h"
