#pragma once

namespace app {

// The "Showcase" scene (assets/Game/Scene/Showcase.scene, written by tools/showcase/make-showcase.py):
// a race road with the Car01 template run by the development driver (ShowcaseDriver): tap to start
// the countdown's burnout, tap to shift on the needle above the car, hold for NO2 past the
// acceleration end; the follow shot frames the car, a dolly shot beside the road the coast. The run
// starts over at the end of the road, so the show goes on as long as the window is open.
//
// Makes the showcase's own components known to scene files by name; the rest of what its file uses
// (renderer, cameras, effects, bodies, the car) comes with Game::RegisterAssetTypes.
void RegisterShowcaseTypes();

} // namespace app
