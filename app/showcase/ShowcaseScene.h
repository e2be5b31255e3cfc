#pragma once

namespace app {

// The "Showcase" scene (assets/Game/Scene/Showcase.scene, written by tools/showcase/make-showcase.py):
// every piece of the renderer, the effects and the cameras seen working before the race exists.
// A box car on four raycast wheels is driven down a road over a ramp between two water pools;
// exhaust smoke, flame and splash particles, tyre trails, bobbing buoys played by an animator, and
// two virtual cameras (behind the car, and on a dolly path beside the road) that the brain on the
// main camera blends between every few seconds. The car goes back to the start at the end of the
// road, so the show runs as long as the window is open.
//
// Makes the showcase's own components known to scene files by name; the rest of what its file uses
// (renderer, cameras, effects, bodies, the wheel) comes with Game::RegisterAssetTypes.
void RegisterShowcaseTypes();

} // namespace app
