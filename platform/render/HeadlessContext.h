#pragma once

#include <memory>
#include <string>

namespace render {

// An OpenGL ES 3.0 context with no window (EGL on Mesa's surfaceless platform: llvmpipe when
// there is no GPU), for headless runs, tests and benchmarks. Current on the calling thread from
// construction until destruction.
class HeadlessContext {
public:
    // Throws std::runtime_error saying which EGL step failed.
    HeadlessContext();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Null with the reason in `error` when no context can be made (tests skip then).
    static std::unique_ptr<HeadlessContext> TryCreate(std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
