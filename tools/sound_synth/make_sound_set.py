#!/usr/bin/env python3
"""Writes the game's sound set: one SoundProperty asset per sound under assets/Game/Sound/Set/ and the
set that lists them, assets/Game/Sound/SoundSet.asset. The numbers are the sound system's
(game/sound/SoundIndex.h); the volumes balance the clips against each other, under the music and
effects volumes the player sets.

    tools/sound_synth/make_sound_set.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOUND = os.path.join(HERE, "..", "..", "assets", "Game", "Sound")

# name, index, clip file, volume, fade in (s), fade out (s), can duplicate, loop. The hum has no fade-in:
# its volume follows the car's speed from the first frame.
SOUNDS = [
    ("ButtonTap", 1, "button_tap.wav", 0.7, 0, 0, True, False),
    ("EngineHum", 2, "engine_hum.wav", 0.55, 0, 0.5, False, True),
    ("ShiftClick", 3, "shift_click.wav", 0.9, 0, 0, True, False),
    ("ShiftPerfect", 4, "shift_perfect.wav", 0.9, 0, 0, True, False),
    ("ShiftLate", 5, "shift_late.wav", 0.8, 0, 0, True, False),
    ("CountdownBeep", 6, "countdown_beep.wav", 0.8, 0, 0, True, False),
    ("CountdownGo", 7, "countdown_go.wav", 0.9, 0, 0, False, False),
    ("No2Whoosh", 8, "no2_whoosh.wav", 0.8, 0, 0, False, False),
    ("No2Burn", 9, "no2_burn.wav", 0.6, 0.15, 0.3, False, True),
    ("Splash", 10, "splash.wav", 1.0, 0, 0, True, False),
    ("Bounce", 11, "bounce.wav", 0.9, 0, 0, True, False),
    ("Crash", 12, "crash.wav", 1.0, 0, 0, True, False),
    ("PartClatter", 13, "part_clatter.wav", 0.8, 0, 0, True, False),
    ("CoinTick", 14, "coin_tick.wav", 0.6, 0, 0, True, False),
    ("MusicHome", 20, "music_home.ogg", 0.6, 1.0, 0.8, False, True),
    ("MusicWater", 21, "music_water.ogg", 0.6, 1.0, 0.8, False, True),
    ("MusicSlope", 22, "music_slope.ogg", 0.6, 1.0, 0.8, False, True),
    ("MusicAir", 23, "music_air.ogg", 0.6, 1.0, 0.8, False, True),
]


def write(path, record):
    with open(path, "w") as f:
        json.dump(record, f, indent=1)
        f.write("\n")


os.makedirs(os.path.join(SOUND, "Set"), exist_ok=True)
paths = []
for name, index, clip, volume, fade_in, fade_out, dup, loop in SOUNDS:
    write(os.path.join(SOUND, "Set", name + ".asset"),
          {"type": "SoundProperty", "fields": {"index": index, "clip": "Assets/Game/Sound/" + clip, "volume": volume,
                                               "fadeInTime": fade_in, "fadeOutTime": fade_out,
                                               "canDuplicate": dup, "isLoop": loop}})
    paths.append("Assets/Game/Sound/Set/" + name + ".asset")
write(os.path.join(SOUND, "SoundSet.asset"), {"type": "SoundResourceSet", "fields": {"soundProperties": paths}})
write(os.path.join(SOUND, "SoundSetting.asset"),
      {"type": "SoundSetting", "fields": {"groundedAudioRequiresMinGroundedSpeed": 5.0}})
print("wrote", len(paths), "sound properties, SoundSet.asset and SoundSetting.asset")
