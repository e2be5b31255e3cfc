#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// A named timing: CPU time spent inside scopes of this name during the last frame and the frame
// before (the renderer rolls the figures at the start of each frame).
class ProfilingSampler {
public:
    explicit ProfilingSampler(std::string_view name);
    ~ProfilingSampler();
    ProfilingSampler(const ProfilingSampler&) = delete;
    ProfilingSampler& operator=(const ProfilingSampler&) = delete;

    const std::string& name() const { return name_; }
    // Milliseconds and entries recorded in the last completed frame.
    double lastFrameMilliseconds() const { return lastMs_; }
    int lastFrameCount() const { return lastCount_; }

    // Every live sampler, for an overlay or a log line.
    static const std::vector<ProfilingSampler*>& all();
    // Called by the renderer at the start of a frame.
    static void EndFrameAll();

private:
    friend class ProfilingScope;
    std::string name_;
    double ms_ = 0.0, lastMs_ = 0.0;
    int count_ = 0, lastCount_ = 0;
};

// Times the code of its lifetime into a sampler (null: nothing).
class ProfilingScope {
public:
    explicit ProfilingScope(ProfilingSampler* sampler);
    ~ProfilingScope();
    ProfilingScope(const ProfilingScope&) = delete;
    ProfilingScope& operator=(const ProfilingScope&) = delete;

private:
    ProfilingSampler* sampler_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace render
