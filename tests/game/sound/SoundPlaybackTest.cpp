/*
 * Drives a GameAudioSourceEntity over an audio source with hand-stepped frames and checks volume,
 * playing state and running tweens, then checks how a SoundResourceSet builds its index map. The
 * entity takes its clip, volume and fade times from a SoundProperty, and its fades are tweens on
 * the source that advance only when Frames runs the player loop. Expected volumes can therefore be
 * worked out as elapsed time over fade time. Runtime, mixer and audio device are global, so the
 * fixture resets them around each test. The resource set tests need none of these and call
 * OnEnable directly.
 */
#include "game/sound/GameAudioSourceEntity.h"
#include "game/sound/SoundProperty.h"
#include "game/sound/SoundResourceSet.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::Sound::GameAudioSourceEntity;
using Game::Sound::SoundProperty;
using Game::Sound::SoundResourceSet;

// Sound on the silent device: the mixer plays in real time on SDL's audio thread, nothing is heard.
class SoundPlayback : public ::testing::Test {
protected:
    // The resets come first so that nothing left by an earlier test is carried over. The tweens
    // are installed after the runtime reset and before any frame runs, since the fades depend on
    // them.
    void SetUp() override {
        engine::Runtime::Reset();
        engine::AudioMixer::Reset();
        tween::Tweens::Install();
        audio::AudioDevice::Options options;
        options.silent = true;
        ASSERT_TRUE(audio::AudioDevice::Open(options));
        source = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        audio::AudioDevice::Close();
        engine::AudioMixer::Reset();
    }
    // Each frame is a fixed 0.1 s of game time, however long it really takes: Frames(5) completes
    // a 0.5 s fade.
    static void Frames(int count) { engine::PlayerLoop::RunFrames(count, 0.1f); }
    // Ten seconds of quiet tone: it outlasts every test.
    static std::shared_ptr<SoundProperty> Property(float volume, float fadeIn, float fadeOut, int index = 0) {
        auto p = std::make_shared<SoundProperty>();
        p->index = index;
        // One channel at 22050 samples a second: 220500 / 22050 = 10 s.
        p->clip = std::make_shared<engine::AudioClip>("tone", 1, 22050, std::vector<float>(220500, 0.1f));
        p->volume = volume;
        p->fadeInTime = fadeIn;
        p->fadeOutTime = fadeOut;
        return p;
    }
    engine::AudioSource* source = nullptr;
};

TEST_F(SoundPlayback, AssigningAPropertySetsClipVolumeAndLooping) {
    GameAudioSourceEntity entity(source);
    auto p = Property(0.6f, 0.0f, 0.0f);
    p->isLoop = true;
    entity.SetSoundProperty(p);
    EXPECT_EQ(entity.Clip(), p->clip);
    EXPECT_EQ(source->clip(), p->clip);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(entity.AudioSource(), source);
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(SoundPlayback, AFadeInStartsSilentAndReachesTheVolumeOrTheOverride) {
    // Both rounds share the fixture's source, each with a new entity, so the second also shows
    // that no volume or fade from the first leaks into it.
    for (bool withOverride : {false, true}) {
        SCOPED_TRACE(withOverride ? "override 0.3" : "volume 0.8");
        GameAudioSourceEntity entity(source);
        entity.SetSoundProperty(Property(0.8f, 0.5f, 0.0f));
        if (withOverride) entity.OverrideVolume(0.3f);
        const float target = withOverride ? 0.3f : 0.8f;
        EXPECT_FLOAT_EQ(entity.Volume(), target);
        entity.Play();
        // Play drops the source to 0 at once, before any frame has run. Otherwise the first moment
        // would sound at full volume.
        EXPECT_FLOAT_EQ(source->volume(), 0.0f);
        EXPECT_TRUE(entity.IsPlaying());
        Frames(2);
        // Two frames are 0.2 s of a 0.5 s linear fade, so 0.4 of the target: 0.32 for the volume
        // 0.8, 0.12 for the override 0.3.
        EXPECT_NEAR(source->volume(), target * 0.4f, 1e-4f);
        Frames(3);
        EXPECT_FLOAT_EQ(source->volume(), target);
        EXPECT_TRUE(entity.IsPlaying());
        // Stops the shared source directly, so the next round begins with one that is not playing.
        source->Stop();
    }
}

TEST_F(SoundPlayback, WithoutFadesPlayAndStopAreImmediate) {
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(0.7f, 0.0f, 0.0f));
    // Moves the source away from the property's 0.7, so the check after Play passes only if Play
    // itself writes the volume.
    source->SetVolume(0.1f);
    entity.Play();
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_TRUE(entity.IsPlaying());
    entity.Stop();
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_FALSE(tween::Tweens::IsTweening(source));
}

TEST_F(SoundPlayback, StopOnASourceThatIsNotPlayingDoesNothingEvenWithAFadeOut) {
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(0.8f, 0.0f, 1.0f));
    entity.Stop();
    // The property has a 1 s fade out, yet no tween may start here: it would pull the volume of an
    // idle source down from 0.8.
    EXPECT_FALSE(tween::Tweens::IsTweening(source));
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    Frames(3);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(SoundPlayback, AStopDuringAFadeInFadesOutFromTheCurrentVolume) {
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(1.0f, 1.0f, 0.5f));
    entity.Play();
    Frames(3);
    // Three frames are 0.3 s of a 1 s fade towards 1.0. Stop has to start from this value, not
    // from the property's volume.
    EXPECT_NEAR(source->volume(), 0.3f, 1e-4f);
    entity.Stop();
    EXPECT_TRUE(entity.IsPlaying()); // still sounding while it fades
    Frames(1);
    EXPECT_NEAR(source->volume(), 0.24f, 1e-4f); // a fifth of the way from 0.3 down, not up
    // With the frame above this makes 0.5 s, the whole fade out. Its completion is what stops the
    // source, so IsPlaying turns false only now.
    Frames(4);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_FALSE(tween::Tweens::IsTweening(source));
}

TEST_F(SoundPlayback, PlayAndStopCancelOnlyVolumeFadesNotAPitchTween) {
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(1.0f, 0.5f, 0.5f));
    source->SetPitch(1.0f);
    tween::DOPitch(source, 2.0f, 1.0f).SetEase(tween::Ease::Linear); // an engine hum following speed
    entity.Play();
    Frames(2);
    entity.Stop();
    Frames(3);
    // Five frames ran in all, 0.5 s of a 1 s linear tween from 1 to 2, which gives 1.5. If Play or
    // Stop cancelled every tween on the source, the pitch would have stayed at an earlier value.
    EXPECT_NEAR(source->pitch(), 1.5f, 1e-4f);
    EXPECT_TRUE(tween::Tweens::IsTweening(source));
}

TEST_F(SoundPlayback, PlayAgainCancelsARunningFadeOut) {
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(0.5f, 0.0f, 1.0f));
    entity.Play();
    entity.Stop();
    // The fade out is now 0.2 s into its 1 s. The ten frames after the second Play run to 1.2 s,
    // past the moment when the old fade would have completed and stopped the source.
    Frames(2);
    entity.Play();
    Frames(10);
    EXPECT_TRUE(entity.IsPlaying()); // the old fade's completion does not stop the new play
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
}

TEST_F(SoundPlayback, OverrideAppliesAtOnceAndClearingItRestoresThePropertyVolume) {
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(0.9f, 0.0f, 0.0f));
    entity.Play();
    entity.OverrideVolume(0.2f);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    // nullopt means no override, which differs from an override of 0: the volume falls back to the
    // property's 0.9, on the source as well as in the entity.
    entity.OverrideVolume(std::nullopt);
    EXPECT_FLOAT_EQ(entity.Volume(), 0.9f);
    EXPECT_FLOAT_EQ(source->volume(), 0.9f);
}

TEST_F(SoundPlayback, ADestroyedSourceOrAMissingPropertyMakesEveryCallHarmless) {
    GameAudioSourceEntity noProperty(source);
    noProperty.Play();
    EXPECT_FALSE(noProperty.IsPlaying());
    // With neither a property nor an override, the volume reported is 1.
    EXPECT_FLOAT_EQ(noProperty.Volume(), 1.0f);

    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(Property(1.0f, 0.0f, 0.5f));
    entity.Play();
    entity.Stop(); // fading out
    // The fixture's raw source pointer must not be used after this. The entity notices the loss by
    // itself and returns null from AudioSource().
    engine::Object::Destroy(source->gameObject());
    Frames(10); // the fade finds its target gone and stops without touching it
    EXPECT_EQ(entity.AudioSource(), nullptr);
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_EQ(entity.Clip(), nullptr);
    entity.Play();
    entity.Stop();
    entity.OverrideVolume(0.5f);
    entity.SetSoundProperty(Property(1.0f, 0.0f, 0.0f));
    // No voice may remain from the destroyed source, and none of the calls after its destruction
    // may have started one.
    EXPECT_EQ(engine::AudioMixer::ActiveVoices(), 0);
}

// Collects error messages for as long as it lives. The sink captures this, so the object must stay
// where it is and must not be copied: a copy would also remove the same sink id. errors is
// declared before id, so it already exists when the sink is added.
struct ErrorCapture {
    ErrorCapture()
        : id(engine::Debug::AddSink([this](engine::Debug::Level level, std::string_view text) {
              if (level == engine::Debug::Level::Error) errors.emplace_back(text);
          })) {}
    ~ErrorCapture() { engine::Debug::RemoveSink(id); }
    std::vector<std::string> errors;
    engine::Debug::SinkId id;
};

TEST(SoundResourceSet, AnEmptyEntryLogsAndEndsTheLoading) {
    SoundResourceSet set;
    // The list becomes 3, 1, null, 9. The first two are out of numeric order, so the lookups below
    // depend on the index and not on the position.
    for (int i : {3, 1})
        set.soundProperties.push_back(
            std::make_shared<SoundProperty>(SoundProperty{i, nullptr, 0.5f, 0, 0, false, false}));
    set.soundProperties.push_back(nullptr);
    set.soundProperties.push_back(
        std::make_shared<SoundProperty>(SoundProperty{9, nullptr, 1, 0, 0, false, false}));
    ErrorCapture log;
    set.OnEnable();
    // Compares the whole list: exactly one error with exactly this text. Ending at the null entry
    // also means that 9 is never reached.
    EXPECT_EQ(log.errors, std::vector<std::string>{"有音效配置丢失了引用"});
    EXPECT_EQ(set.soundPropertyMap.size(), 2u);
    ASSERT_NE(set.GetAudio(3), nullptr);
    EXPECT_EQ(set.GetAudio(3)->Index(), 3);
    EXPECT_NE(set.GetAudio(1), nullptr);
    EXPECT_EQ(set.GetAudio(9), nullptr);
    EXPECT_EQ(set.GetAudio(-1), nullptr);
    // The map has to be rebuilt, not added to: entering 3 a second time would count as a duplicate
    // index, which throws, as the next test shows.
    set.OnEnable(); // enabled again after a reload: the same two, no duplicate error
    EXPECT_EQ(set.soundPropertyMap.size(), 2u);
}

TEST(SoundResourceSet, TwoEntriesWithOneIndexAreAnErrorNamingTheAsset) {
    SoundResourceSet set;
    // Set by hand because no asset database loads this set; the exception text starts with it.
    set.name = "Assets/Game/Sound/SoundSet.asset";
    for (int i : {4, 4})
        set.soundProperties.push_back(
            std::make_shared<SoundProperty>(SoundProperty{i, nullptr, 1, 0, 0, false, false}));
    try {
        set.OnEnable();
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Assets/Game/Sound/SoundSet.asset: two sounds with index 4");
    }
}

} // namespace
