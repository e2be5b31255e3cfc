#include "platform/render/Profiling.h"

#include <algorithm>

namespace render {
namespace {
// Never destroyed: samplers owned by objects that live until the process exits (the passes of
// the process-wide pipeline asset) unregister during static destruction, in whatever order.
std::vector<ProfilingSampler*>& All() {
    static auto* all = new std::vector<ProfilingSampler*>();
    return *all;
}
} // namespace

ProfilingSampler::ProfilingSampler(std::string_view name) : name_(name) { All().push_back(this); }
ProfilingSampler::~ProfilingSampler() { std::erase(All(), this); }

const std::vector<ProfilingSampler*>& ProfilingSampler::all() { return All(); }

void ProfilingSampler::EndFrameAll() {
    for (ProfilingSampler* s : All()) {
        s->lastMs_ = s->ms_;
        s->lastCount_ = s->count_;
        s->ms_ = 0.0;
        s->count_ = 0;
    }
}

ProfilingScope::ProfilingScope(ProfilingSampler* sampler) : sampler_(sampler) {
    if (sampler_) start_ = std::chrono::steady_clock::now();
}

ProfilingScope::~ProfilingScope() {
    if (!sampler_) return;
    sampler_->ms_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    ++sampler_->count_;
}

} // namespace render
