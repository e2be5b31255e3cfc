#pragma once

#include <functional>

namespace Game::Report {

// Retries an ad load with a doubling wait (2, 4, 8, ... s). No ad integration calls it yet.
class AdLoader {
public:
    // Called with the retry count when a load is due.
    std::function<void(int retryTimes)> loadFunction;
    // Seconds until the next load.
    float nextLoadCountDown = 0;
    int retryTimes = 0;
    bool needToLoad = false;

    void TryLoad();
    void Update(float deltaTime);
    void OnLoadSuccess();
    void OnLoadFailure() { ++retryTimes; }
};

} // namespace Game::Report
