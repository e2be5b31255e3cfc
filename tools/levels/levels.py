"""The levels, one compact description each. The level number is the position in ORDER (the
scene "Lv<N>"); a new player starts on ORDER[0].

Lengths in metres along +Z from the start line (z 0):
  accelerationEnd    where shifting ends and the car coasts into the deceleration area
  length             the deceleration area's length (the pool, the slope or the air section);
                     the race end is accelerationEnd + length
  rewardMultiplier   coins per metre coasted; baseReward: coins added to every race
Water levels:
  boats              (x, z past the acceleration end, yaw in degrees) of each boat
"""

ORDER = ["harbour", "lagoon", "reef", "bay"]

LEVELS = {
    # The first race: a short pool that a new player's car covers with any shifting.
    "harbour": dict(type="Water", accelerationEnd=140, length=40, rewardMultiplier=1.5, baseReward=150,
                    boats=[(-7, 14, 0), (7, 26, 180)]),
    "lagoon": dict(type="Water", accelerationEnd=150, length=55, rewardMultiplier=1.6, baseReward=200,
                   boats=[(-7, 10, 0), (6, 30, 200), (-5, 45, 10)]),
    "reef": dict(type="Water", accelerationEnd=165, length=70, rewardMultiplier=1.7, baseReward=250,
                 boats=[(7, 12, 190), (-7, 28, 0), (6, 50, 170)]),
    "bay": dict(type="Water", accelerationEnd=180, length=90, rewardMultiplier=1.8, baseReward=300,
                boats=[(-7, 8, 0), (7, 26, 180), (-6, 48, 15), (6, 70, 185)]),
}
