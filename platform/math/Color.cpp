#include "platform/math/Color.h"
#include "platform/math/Color32.h"
