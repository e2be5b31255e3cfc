#pragma once

// The shift judgement lives beside the events that carry it (game/entity, before game/car).
#include "game/entity/ShiftType.h"
