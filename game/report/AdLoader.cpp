/*
 * Delays an ad load by 2 to the power retryTimes + 1 seconds: TryLoad arms the request, Update
 * calls loadFunction once when the wait runs out, and success resets the count.
 */
#include "game/report/AdLoader.h"

#include <cmath>

namespace Game::Report {

void AdLoader::TryLoad() {
    nextLoadCountDown = std::ldexp(1.0f, retryTimes + 1);
    needToLoad = true;
}

void AdLoader::Update(float deltaTime) {
    if (nextLoadCountDown > 0) nextLoadCountDown -= deltaTime;
    if (nextLoadCountDown <= 0 && needToLoad) {
        nextLoadCountDown = 0;
        needToLoad = false;
        if (loadFunction) loadFunction(retryTimes);
    }
}

void AdLoader::OnLoadSuccess() {
    nextLoadCountDown = 0;
    retryTimes = 0;
}

} // namespace Game::Report
