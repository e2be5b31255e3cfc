#pragma once

namespace Game::Sound {

// The numbers of the game's sounds in its sound set ("Assets/Game/Sound/SoundSet.asset", written
// by tools/sound_synth/make_sound_set.py): what GameSoundSystem plays at each moment.
namespace SoundIndex {
constexpr int ButtonTap = 1;
constexpr int EngineHum = 2;
constexpr int ShiftClick = 3;   // a Good shift
constexpr int ShiftPerfect = 4; // the Perfect chime
constexpr int ShiftLate = 5;
constexpr int CountdownBeep = 6;
constexpr int CountdownGo = 7;
constexpr int No2Whoosh = 8; // the ignition when NO2 starts to burn
constexpr int No2Burn = 9;   // loops while it burns
constexpr int Splash = 10;
constexpr int Bounce = 11;
constexpr int Crash = 12;
constexpr int PartClatter = 13;
constexpr int CoinTick = 14;
constexpr int MusicHome = 20;
constexpr int MusicWater = 21;
constexpr int MusicSlope = 22;
constexpr int MusicAir = 23;
// One past the largest number (the size of per-sound counters).
constexpr int Count = 24;
} // namespace SoundIndex

} // namespace Game::Sound
