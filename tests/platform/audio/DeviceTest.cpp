/*
 * Opens the audio device in silent mode, plays a short clip through it and waits for the clip to
 * end. This covers the link between device and mixer: the output rate is handed over, and playback
 * advances without the test calling the mixer.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The silent device really pulls sound through the mixer on SDL's audio thread.
TEST(AudioDevice, TheSilentDeviceMixesInRealTime) {
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
    audio::AudioDevice::Options options;
    options.silent = true;
    ASSERT_TRUE(audio::AudioDevice::Open(options));
    EXPECT_TRUE(audio::AudioDevice::IsOpen());
    EXPECT_EQ(audio::AudioDevice::DriverName(), "dummy");
    EXPECT_GT(audio::AudioDevice::SampleRate(), 0);
    EXPECT_EQ(engine::AudioMixer::OutputRate(), audio::AudioDevice::SampleRate());

    auto* source = engine::GameObject::Create("S")->AddComponent<engine::AudioSource>();
    // 2205 frames at 22050 Hz last 0.1 s.
    source->SetClip(std::make_shared<engine::AudioClip>("beep", 1, 22050, std::vector<float>(2205, 0.3f)));
    source->Play();
    const auto started = std::chrono::steady_clock::now();
    // The limit of 5 s keeps a device that never pulls sound from hanging the test; the check
    // after the loop then fails.
    while (source->isPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GE(took, std::chrono::milliseconds(50)); // a 0.1 s clip is not over at once
    audio::AudioDevice::Close();
    EXPECT_FALSE(audio::AudioDevice::IsOpen());
    EXPECT_EQ(audio::AudioDevice::DriverName(), "");
    engine::Runtime::Reset();
}

} // namespace
