#include "platform/math/AnimationCurve.h"
