#pragma once

#include "platform/engine/FieldVisitor.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace vcam {

// A shake profile: layers of smooth noise, per axis, for the camera's position (world units) and
// rotation (degrees about its own axes). A virtual camera that holds a profile adds the offsets to
// its state every frame, scaled by its amplitude and frequency gains.
struct NoiseSettings {
    struct NoiseParams {
        float frequency = 1.0f; // cycles per second
        float amplitude = 0.0f; // world units (position) or degrees (rotation)
        void Visit(engine::FieldVisitor& v) {
            v.Field("frequency", frequency);
            v.Field("amplitude", amplitude);
        }
    };
    // One layer: the three axes of one octave.
    struct TransformNoiseParams {
        NoiseParams x, y, z;
        void Visit(engine::FieldVisitor& v) {
            v.Field("x", x);
            v.Field("y", y);
            v.Field("z", z);
        }
    };

    std::vector<TransformNoiseParams> position;
    std::vector<TransformNoiseParams> orientation;

    // The offsets at noise time `time` (seconds, already scaled by the frequency gain). `seed`
    // decorrelates cameras that share a profile. Each axis stays within ± the sum of its amplitudes.
    void Evaluate(float time, float amplitudeGain, float seed, math::Vector3& positionOffset,
                  math::Vector3& eulerOffset) const;

    // Smooth gradient noise in [-1, 1]; 0 at every whole x.
    static float Noise1D(float x, float seed);

    void Visit(engine::FieldVisitor& v) {
        v.Field("position", position);
        v.Field("orientation", orientation);
    }
};

} // namespace vcam
