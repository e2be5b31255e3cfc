#pragma once

#include "Synth.h"

// Every sound the game ships, made from scratch.
namespace synth {

Buffer EngineHum(); // a seamless one-second loop; the car varies its pitch with speed
Buffer ShiftClick();
Buffer ShiftPerfect();
Buffer ShiftLate();
Buffer CountdownBeep(bool final);
Buffer No2Whoosh(); // the ignition when the player starts to hold
Buffer No2Burn();   // a seamless one-second loop while NO2 burns
Buffer Splash();
Buffer Bounce();
Buffer Crash();
Buffer PartClatter();
Buffer CoinTick();
Buffer ButtonTap();

Buffer HomeMusic();
Buffer WaterMusic();
Buffer SlopeMusic();
Buffer AirMusic();

} // namespace synth
