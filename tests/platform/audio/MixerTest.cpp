/*
 * Tests voice playback, volumes and the limiter by calling the mixer directly and reading the
 * samples it returns. No device is open, so time passes only when a test calls Mix, and at 1000
 * frames a second one frame is one millisecond. Most clips hold a constant value, which turns an
 * expected output into a plain sum or product of volumes.
 */
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioGroup;
using engine::AudioMixer;
using engine::AudioSource;

constexpr int kRate = 1000; // a slow output rate keeps the buffers short and the numbers round

AudioClipPtr Constant(float value, int frames, int rate = kRate) {
    return std::make_shared<AudioClip>("constant", 1, rate,
                                       std::vector<float>(static_cast<std::size_t>(frames), value));
}

// The mixer's state is global, so it is reset before and after each test, and the output rate is
// set to 48000 on the way out so that the slow rate does not reach other tests.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        AudioMixer::Reset();
        AudioMixer::SetOutputRate(kRate);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        AudioMixer::Reset();
        AudioMixer::SetOutputRate(48000);
    }
    // Mixes `frames` stereo frames and returns them.
    static std::vector<float> Mix(int frames) {
        // Two floats a frame, left then right: frame 199 is at 398 and 399.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        AudioMixer::Mix(out.data(), frames);
        return out;
    }
    AudioSource* Source() { return engine::GameObject::Create("S")->AddComponent<AudioSource>(); }
};

TEST_F(Mixer, VolumesMultiplySourceGroupAndMaster) {
    AudioSource* s = Source();
    s->SetClip(Constant(0.5f, 10000));
    s->SetVolume(0.8f);
    s->SetOutputGroup(AudioGroup::Music);
    s->Play();
    AudioMixer::SetGroupVolume(AudioGroup::Music, 0.5f);
    AudioMixer::SetGroupVolume(AudioGroup::Effects, 0.0f); // another group's volume does not matter
    AudioMixer::SetMasterVolume(0.5f);
    const std::vector<float> out = Mix(200); // long enough for the gain glide to settle
    // The product is 0.1.
    EXPECT_NEAR(out[398], 0.5f * 0.8f * 0.5f * 0.5f, 1e-4f);
    EXPECT_NEAR(out[399], out[398], 1e-6f); // mono plays on both sides
    s->SetMute(true);
    // Muting is measured at the end of a further 200 frames as well, not on the first one.
    EXPECT_NEAR(Mix(200)[398], 0.0f, 1e-4f);
}

TEST_F(Mixer, ClipsEndLoopAndFollowThePitch) {
    AudioSource* once = Source();
    once->SetClip(Constant(0.25f, 100)); // 0.1 s
    once->Play();
    EXPECT_TRUE(once->isPlaying());
    Mix(99);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.099f, 1e-4f);
    // Frames 100 and 101: the clip has 100, so it runs out here.
    Mix(2);
    EXPECT_FALSE(once->isPlaying());

    AudioSource* fast = Source();
    fast->SetClip(Constant(0.25f, 100));
    fast->SetPitch(2.0f);
    fast->Play();
    Mix(51);
    EXPECT_FALSE(fast->isPlaying()); // twice the rate, half the time

    AudioSource* looped = Source();
    looped->SetClip(Constant(0.25f, 100));
    looped->SetLoop(true);
    looped->Play();
    Mix(1000);
    EXPECT_TRUE(looped->isPlaying());
    looped->SetLoop(false);
    // Whatever point the loop had reached, at most 100 frames of the current pass remain, so 101
    // are enough to end it.
    Mix(101);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(Mixer, OneShotsLayerOverTheSourceAndStopWithIt) {
    AudioSource* s = Source();
    s->SetClip(Constant(0.1f, 10000));
    s->Play();
    s->PlayOneShot(Constant(0.2f, 50), 0.5f);
    s->PlayOneShot(Constant(0.2f, 10000), 1.0f);
    std::vector<float> out = Mix(40);
    // Index 78 is frame 39, where the 50-frame one-shot still sounds. Its share is 0.2 * 0.5 =
    // 0.1, so the sum is 0.4.
    EXPECT_NEAR(out[78], 0.1f + 0.1f + 0.2f, 1e-3f);
    out = Mix(40);
    EXPECT_NEAR(out[78], 0.1f + 0.2f, 1e-3f); // the short one-shot is over
    // The source's own clip and the long one-shot each hold a voice.
    EXPECT_EQ(AudioMixer::ActiveVoices(), 2);
    s->Stop();
    EXPECT_EQ(AudioMixer::ActiveVoices(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Mixer, PausedSourcesHoldTheirPlaceAndDestroyedOnesFallSilent) {
    AudioSource* s = Source();
    s->SetClip(Constant(0.3f, 1000));
    s->Play();
    Mix(100);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Read at the last of the 100 frames and not at the first.
    EXPECT_NEAR(Mix(100)[199], 0.0f, 1e-6f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Still the 100 frames from before the pause; the 100 mixed while paused do not count.
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    engine::Object::DestroyImmediate(s->gameObject());
    // No Mix runs in between, so destroying the object must release the voice itself.
    EXPECT_EQ(AudioMixer::ActiveVoices(), 0);
}

TEST_F(Mixer, EverythingAtFullVolumeStillNeverClips) {
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        AudioSource* s = Source();
        // Full-scale square waves at different rates, all in phase at the start: the worst sum.
        std::vector<float> square(500);
        // The sign flips every 5 + i frames: source 0 changes at frame 5, source 1 at frame 6. All
        // of them start at +1.
        for (std::size_t k = 0; k < square.size(); ++k)
            square[k] = (k / static_cast<std::size_t>(5 + i)) % 2 ? -1.0f : 1.0f;
        s->SetClip(std::make_shared<AudioClip>("square", 1, kRate, std::move(square)));
        s->SetLoop(true);
        s->Play();
    }
    EXPECT_EQ(AudioMixer::ActiveVoices(), AudioMixer::kMaxVoices);
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
        for (float v : Mix(256))
            peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, AudioMixer::kCeiling + 1e-6f);
    EXPECT_LT(AudioMixer::LimiterGain(), 0.5f);
    // A full pool takes the oldest one-shot's voice, or drops a new sound when there is none.
    Source()->PlayOneShot(Constant(0.1f, 100));
    // Every voice here plays a looping clip, so there is no one-shot to replace and the new sound
    // is the one dropped.
    EXPECT_EQ(AudioMixer::ActiveVoices(), AudioMixer::kMaxVoices);
}

TEST_F(Mixer, TheLimiterLeavesQuietSoundAloneAndRecovers) {
    AudioSource* quiet = Source();
    quiet->SetClip(Constant(0.5f, 100000));
    quiet->Play();
    EXPECT_NEAR(Mix(100)[199], 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioMixer::LimiterGain(), 1.0f);
    AudioSource* loud = Source();
    loud->SetClip(Constant(1.0f, 100));
    loud->Play();
    Mix(100);
    // Together the clips reach 1.5, and staying within full scale takes a gain of about 1 / 1.5 =
    // 0.67. The loud clip ends after its 100 frames, which lets the gain rise again below.
    EXPECT_LT(AudioMixer::LimiterGain(), 0.7f);
    Mix(2000); // two seconds: far beyond the release time
    EXPECT_NEAR(AudioMixer::LimiterGain(), 1.0f, 1e-3f);
}

} // namespace
