"""The levels, one compact description each. The level number is the position in ORDER (the
scene "Lv<N>"); a new player starts on ORDER[0]. Every type comes within the first five, and each
type grows a little longer and busier than the last one of its kind.

Common (metres along +Z from the start line at z 0):
  type               "Water", "Slope" or "Air"; palette: "Snow" or "Canyon" for slopes
  accelerationEnd    where shifting ends and the car coasts into the deceleration area
  rewardMultiplier   coins per metre coasted; baseReward: coins added to every race
  obstacles          (kind, x, z past the acceleration end): "Stack" of crates, "Barrels", "Cones"
  boosts             velocity setters, (x, z past the acceleration end)
  trampolines        (x, z past the acceleration end)
Water:
  length             the pool's length; the race end is at its far end
  boats              (x, z past the acceleration end, yaw in degrees)
Slope:
  angle              the descent's angle, degrees
  length             how far past the acceleration end (along z) the race end lies, down the slope
  jumps              jump platforms, z past the slope's top
Air:
  platforms          (gap before it, length, height of its top) of each floating platform in turn;
                     the race ends at the far end of the last one
"""

ORDER = ["harbour", "lagoon", "alps", "skyhop", "reef", "canyon", "cloudline", "bay", "glacier", "stratos"]

LEVELS = {
    # Water pools, measured with the autoplay bot (tests/app/LevelPlaytest.cpp): a new player's car
    # (Power and Boost level 1) covers about 296 m of water whatever its shifting, so the first two
    # pools are won at once, the reef asks for Power and Boost level 3 and the bay for about 8.
    # The first race: a short pool that a new player's car covers with any shifting.
    "harbour": dict(type="Water", accelerationEnd=250, length=150, rewardMultiplier=1.5, baseReward=150,
                    boats=[(-7, 14, 0), (7, 26, 180)]),
    "lagoon": dict(type="Water", accelerationEnd=270, length=220, rewardMultiplier=1.6, baseReward=200,
                   boats=[(-7, 10, 0), (6, 30, 200), (-5, 45, 10)]),
    "reef": dict(type="Water", accelerationEnd=290, length=320, rewardMultiplier=1.7, baseReward=250,
                 boats=[(7, 12, 190), (-7, 28, 0), (6, 50, 170)]),
    "bay": dict(type="Water", accelerationEnd=310, length=360, rewardMultiplier=1.8, baseReward=300,
                boats=[(-7, 8, 0), (7, 26, 180), (-6, 48, 15), (6, 70, 185)]),
    # Slopes: the descent's angle (degrees) and how far down it the race ends keep the finish less
    # than 18 m below the start line.
    "alps": dict(type="Slope", palette="Snow", accelerationEnd=260, angle=8, length=110, rewardMultiplier=1.8,
                 baseReward=250, jumps=[45], obstacles=[("Stack", -2.5, 70), ("Cones", 2, 95)], boosts=[(0, 100)]),
    "canyon": dict(type="Slope", palette="Canyon", accelerationEnd=280, angle=6, length=150, rewardMultiplier=1.9,
                   baseReward=320, jumps=[50, 105],
                   obstacles=[("Barrels", 2.5, 60), ("Stack", -3, 115), ("Cones", 0, 135)], boosts=[(-3, 140)]),
    "glacier": dict(type="Slope", palette="Snow", accelerationEnd=300, angle=5, length=190, rewardMultiplier=2.0,
                    baseReward=400, jumps=[40, 100, 150],
                    obstacles=[("Stack", 2.5, 70), ("Barrels", -2.5, 120), ("Stack", 0, 165), ("Cones", 1, 180)],
                    boosts=[(0, 175)]),
    "skyhop": dict(type="Air", accelerationEnd=260, rewardMultiplier=1.2, baseReward=250,
                   platforms=[(10, 60, -3), (8, 50, -5), (10, 50, -7)],
                   obstacles=[("Cones", 0, 95)], trampolines=[(0, 64)]),
    "cloudline": dict(type="Air", accelerationEnd=280, rewardMultiplier=1.3, baseReward=320,
                      platforms=[(12, 50, -3), (10, 45, -6), (12, 40, -8), (14, 45, -10)],
                      obstacles=[("Barrels", 2, 80), ("Stack", -2.5, 140)], trampolines=[(0, 56), (0, 160)],
                      boosts=[(0, 115)]),
    "stratos": dict(type="Air", accelerationEnd=300, rewardMultiplier=1.4, baseReward=400,
                    platforms=[(12, 45, -3), (14, 40, -6), (14, 40, -9), (16, 40, -12), (16, 50, -14)],
                    obstacles=[("Stack", 2, 75), ("Cones", -1, 130), ("Barrels", 0, 185)],
                    trampolines=[(0, 52), (0, 160)], boosts=[(0, 110), (0, 220)]),
}
