#include "platform/render/Profiling.h"

#include <algorithm>

namespace render {
namespace {
// Never destroyed: samplers live in process-wide objects (the active pipeline asset's features)
// that may be destroyed at exit after this list would be, and their destructors still remove
// themselves from it.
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
