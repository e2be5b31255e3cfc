/*
 * Fires game events at the sound system, runs frames and checks what follows through play counts,
 * playing voices and vibration requests. The fixture keeps to a fixed order: mixer, haptics and
 * tweens first, then the event component, then the sound system with a set of generated tones. The
 * tests run a frame between firing an event and looking at its effect. The last tests call the
 * static rules for hum and crash directly and need no fixture.
 */
#include "game/sound/GameSoundSystem.h"

#include "game/car/CarEntity.h"
#include "game/car/ShiftType.h"
#include "game/car/setting/CarSetting.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/entity/OnCarBounceEventArgs.h"
#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "game/entity/OnCarEnterWaterEventArgs.h"
#include "game/entity/OnCarPartDroppedEventArgs.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/entity/OnFormOpenedEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/entity/OnUIClickSoundEventArgs.h"
#include "game/sound/SoundIndex.h"
#include "game/sound/SoundProperty.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Game::SystemBase;
using Game::Sound::GameSoundSystem;
namespace SoundIndex = Game::Sound::SoundIndex;
namespace Ev = Game::GameEvent;

// Every sound of the game as a long quiet tone (no audio device: nothing mixes, so a started sound
// plays until it is stopped).
std::shared_ptr<Game::Sound::SoundResourceSet> ToneSet() {
    auto set = std::make_shared<Game::Sound::SoundResourceSet>();
    for (int index = 1; index < SoundIndex::Count; ++index) {
        auto p = std::make_shared<Game::Sound::SoundProperty>();
        p->index = index;
        p->clip = std::make_shared<engine::AudioClip>("tone" + std::to_string(index), 1, 8000,
                                                      std::vector<float>(80000, 0.05f));
        p->volume = 0.5f;
        // Hum and burn have to last as long as their cause. The music indices lie at the end of
        // the range, so one comparison covers them; a new effect placed behind MusicHome would
        // loop too.
        p->isLoop =
            index == SoundIndex::EngineHum || index == SoundIndex::No2Burn || index >= SoundIndex::MusicHome;
        set->soundProperties.push_back(p);
    }
    set->OnEnable();
    return set;
}

class GameSoundSystemTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // Mixer and haptics keep static state, so what an earlier test left there would otherwise
        // show up in this one.
        engine::AudioMixer::Reset();
        engine::Haptics::Reset();
        tween::Tweens::Install();
        events = frameworkObject->AddComponent<fw::EventComponent>();
        RunFrame();
        auto setting = std::make_shared<Game::Sound::SoundSetting>();
        setting->groundedAudioRequiresMinGroundedSpeed = 6.0f;
        sound = SystemBase::Create<GameSoundSystem>(ToneSet(), setting);
        // By the end of SetUp the home music is already playing, so a test that counts starts has
        // to compare with a snapshot, not with zero.
        RunFrame();
    }
    void TearDown() override {
        engine::Haptics::Reset();
        GameCoreFixture::TearDown();
        engine::AudioMixer::Reset();
    }
    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (int i = 0; i < SoundIndex::Count; ++i)
            counts.push_back(sound->PlayCount(i));
        return counts;
    }

    fw::EventComponent* events = nullptr;
    GameSoundSystem* sound = nullptr;
};

// The rows run one after the other on the same fixture, so their order matters for NO2: 0.6 sets
// the level, 0.5 is a drop and starts whoosh and burn, and 0.45 is a further drop during the burn
// and starts nothing new. The race start row relies on no player car having been set.
TEST_F(GameSoundSystemTest, EachMomentPlaysItsSound) {
    using Fire = std::function<fw::GameEventArgs*()>;
    const struct {
        const char* moment;
        Fire event;
        std::vector<int> sounds; // the sounds started, nothing else
    } cases[] = {
        {"Perfect shift",
         [] { return Ev::OnPlayerShiftEventArgs::Create(0, Game::Car::ShiftType::Perfect, 0); },
         {SoundIndex::ShiftPerfect}},
        {"Good shift",
         [] { return Ev::OnPlayerShiftEventArgs::Create(0, Game::Car::ShiftType::Good, 1); },
         {SoundIndex::ShiftClick}},
        {"Late shift",
         [] { return Ev::OnPlayerShiftEventArgs::Create(0, Game::Car::ShiftType::Late, 2); },
         {SoundIndex::ShiftLate}},
        {"into the water", [] { return Ev::OnCarEnterWaterEventArgs::Create(4.0f); }, {SoundIndex::Splash}},
        {"trampoline", [] { return Ev::OnCarBounceEventArgs::Create(); }, {SoundIndex::Bounce}},
        {"part knocked off",
         [] { return Ev::OnCarPartDroppedEventArgs::Create(); },
         {SoundIndex::PartClatter}},
        {"coins", [] { return Ev::OnCoinCountChangedEventArgs::Create(120); }, {SoundIndex::CoinTick}},
        {"button tap", [] { return Ev::OnUIClickSoundEventArgs::Create(0); }, {SoundIndex::ButtonTap}},
        {"button with its own sound",
         [] { return Ev::OnUIClickSoundEventArgs::Create(SoundIndex::CoinTick); },
         {SoundIndex::CoinTick}},
        {"NO2 fills", [] { return Ev::OnNO2AmountChangeEventArgs::Create(0.6f); }, {}},
        {"NO2 burns",
         [] { return Ev::OnNO2AmountChangeEventArgs::Create(0.5f); },
         {SoundIndex::No2Whoosh, SoundIndex::No2Burn}},
        {"NO2 burns on", [] { return Ev::OnNO2AmountChangeEventArgs::Create(0.45f); }, {}},
        {"a touch at walking pace",
         [] { return Ev::OnCarCollisionEnterEventArgs::Create(physics::Collision()); },
         {}},
        {"race start without a car", [] { return Ev::OnRaceStartEventArgs::Ceate(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        std::vector<int> expected = Counts();
        for (int index : c.sounds)
            ++expected[static_cast<std::size_t>(index)];
        events->Fire(this, c.event());
        RunFrame();
        // The whole vector is compared, so a sound started in addition to the listed ones fails
        // too.
        EXPECT_EQ(Counts(), expected);
        for (int index : c.sounds)
            EXPECT_TRUE(sound->IsPlaying(index)) << index;
    }
    // The burn stops once NO2 no longer goes down.
    for (int i = 0; i < 20; ++i)
        RunFrame();
    // The 20 frames are about a third of a second without a new drop.
    EXPECT_FALSE(sound->IsPlaying(SoundIndex::No2Burn));
}

TEST_F(GameSoundSystemTest, ShiftsVibrateOnlyWhileThePlayerAllowsIt) {
    events->Fire(this, Ev::OnPlayerShiftEventArgs::Create(0, Game::Car::ShiftType::Good, 0));
    RunFrame();
    // Without a settings store the default (on) holds.
    EXPECT_EQ(engine::Haptics::RequestCount(), 1);

    GameTest::ScratchFolder folder;
    // The folder is new and holds no settings file yet, and vibration is still allowed: the next
    // shift raises the count.
    auto* settings = SystemBase::Create<Game::GameSystem::PlayerSettingsSystem>(folder.File("settings.json"));
    events->Fire(this, Ev::OnPlayerShiftEventArgs::Create(1, Game::Car::ShiftType::Perfect, 1));
    RunFrame();
    EXPECT_EQ(engine::Haptics::RequestCount(), 2);
    settings->SetVibration(false);
    events->Fire(this, Ev::OnPlayerShiftEventArgs::Create(2, Game::Car::ShiftType::Perfect, 2));
    RunFrame();
    EXPECT_EQ(engine::Haptics::RequestCount(), 2) << "switched off on the settings panel";
    EXPECT_EQ(sound->PlayCount(SoundIndex::ShiftPerfect), 2) << "the chime still plays";
}

TEST_F(GameSoundSystemTest, TheCountDownBeepsThreeTimesThenGoes) {
    // The form pointer is null, so the id alone has to start the countdown.
    events->Fire(this, Ev::OnFormOpenedEventArgs::Create(nullptr, Game::UI::StartCountDownForm::UniqueId()));
    std::vector<std::pair<int, int>> heard; // (beeps, go) at 0.25 s, 0.75 s, 1.25 s, ...
    for (int sample = 0; sample < 8; ++sample) {
        // 15 frames reach 0.25 s, then every 30 add 0.5 s. Sampling a quarter of a second away
        // from the whole seconds keeps a frame of delay from changing the result.
        for (int i = 0; i < (sample == 0 ? 15 : 30); ++i)
            RunFrame(); // 1/60 s each
        heard.emplace_back(sound->PlayCount(SoundIndex::CountdownBeep),
                           sound->PlayCount(SoundIndex::CountdownGo));
    }
    // The beeps fall near 0, 1 and 2 s and the go near 3 s: the sample at 2.75 s still gives {3,
    // 0}, the one at 3.25 s gives {3, 1}.
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 0}, {2, 0}, {2, 0},
                                                       {3, 0}, {3, 0}, {3, 1}, {3, 1}};
    EXPECT_EQ(heard, expected);
}

TEST_F(GameSoundSystemTest, HomeMusicPlaysWithoutALevelInTheMusicGroup) {
    EXPECT_EQ(sound->CurrentMusic(), SoundIndex::MusicHome);
    EXPECT_TRUE(sound->IsPlaying(SoundIndex::MusicHome));
    ASSERT_NE(sound->MusicSource(), nullptr);
    EXPECT_EQ(sound->MusicSource()->outputGroup(), engine::AudioGroup::Music);
    EXPECT_EQ(sound->HumSource()->outputGroup(), engine::AudioGroup::Effects);
}

TEST_F(GameSoundSystemTest, ThePausePausesTheEffectsButNotTheMusic) {
    // Two values are needed, because the burn starts on a fall from the value before. Both can be
    // fired ahead of one frame, since they are handled in order.
    events->Fire(this, Ev::OnNO2AmountChangeEventArgs::Create(0.9f));
    events->Fire(this, Ev::OnNO2AmountChangeEventArgs::Create(0.8f));
    RunFrame();
    ASSERT_TRUE(sound->IsPlaying(SoundIndex::No2Burn));
    engine::Time::SetPaused(true);
    // The loop at the end of this test runs the same number of frames and does end the burn. Here
    // the burn has to survive them, so the time without a drop must be counted in game time.
    for (int i = 0; i < 30; ++i)
        RunFrame();
    // Game time stands still: the burn's voice is paused (held, not ended); the music plays on.
    EXPECT_FALSE(sound->IsPlaying(SoundIndex::No2Burn));
    EXPECT_TRUE(sound->IsPlaying(SoundIndex::MusicHome));
    events->Fire(this, Ev::OnUIClickSoundEventArgs::Create(0));
    events->Fire(this, Ev::OnCarPartDroppedEventArgs::Create());
    RunFrame();
    EXPECT_TRUE(sound->IsPlaying(SoundIndex::ButtonTap)) << "a tap on the pause panel is heard";
    EXPECT_FALSE(sound->IsPlaying(SoundIndex::PartClatter)) << "the game's own sounds wait";
    engine::Time::SetPaused(false);
    RunFrame();
    // No new NO2 event was fired since the pause, so this is the held voice going on, not a second
    // start.
    EXPECT_TRUE(sound->IsPlaying(SoundIndex::No2Burn)) << "resumed where it was";
    for (int i = 0; i < 30; ++i)
        RunFrame();
    EXPECT_FALSE(sound->IsPlaying(SoundIndex::No2Burn)) << "no more NO2 going down: the burn ends";
}

// A bare player car: a body without gravity, so its speed is what the test sets.
Game::Car::CarEntity* MakeCar() {
    engine::GameObject* object = engine::GameObject::Create("Car01");
    auto* body = object->AddComponent<physics::Rigidbody>();
    body->SetUseGravity(false);
    object->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
    auto* car = object->AddComponent<Game::Car::CarEntity>();
    // Body and setting go in before OnInit() and OnShow(), which are called by hand here to bring
    // the car to its shown state.
    car->SetRigidbody(body);
    car->SetCarSetting(std::make_shared<Game::Car::Setting::CarSetting>());
    car->OnInit({});
    car->OnShow({});
    return car;
}

TEST_F(GameSoundSystemTest, TheHumFollowsThePlayerCarsSpeedFromTheRaceStartUntilTheCarIsHidden) {
    Game::Car::CarEntity* car = MakeCar();
    // Knowing the car is not enough: the hum waits for the race start event.
    sound->SetPlayerCar(car);
    RunFrame();
    EXPECT_FALSE(sound->IsPlaying(SoundIndex::EngineHum)) << "the engine is off on the ready screen";
    events->Fire(this, Ev::OnRaceStartEventArgs::Ceate());
    RunFrame();
    ASSERT_TRUE(sound->IsPlaying(SoundIndex::EngineHum));
    // Refers to the tuning the system itself holds, so the expected values follow when it is
    // changed.
    const GameSoundSystem::EngineHumTuning& t = sound->engineHum;
    for (float speed : {0.0f, 10.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(speed);
        car->Rigidbody()->SetVelocity({0.0f, 0.0f, speed});
        RunFrame();
        // The speed is read back after the frame, because the physics step may have altered what
        // was set.
        const float measured = car->Rigidbody()->velocity().magnitude();
        EXPECT_NEAR(sound->HumSource()->pitch(), GameSoundSystem::EngineHumPitch(measured, t), 1e-4f);
        // The hum's own volume (0.5 in this set) times the share for the speed.
        EXPECT_NEAR(sound->HumSource()->volume(), 0.5f * GameSoundSystem::EngineHumVolume(measured, t),
                    1e-4f);
    }
    // The loop ends at about 60 m/s, above the top speed, so the pitch stands at 2.4. It passes
    // 2.0 only beyond 37.5 m/s, as 0.8 + 1.6 * 37.5 / 50 = 2.0.
    EXPECT_GT(sound->HumSource()->pitch(), 2.0f);
    car->OnHide(false, {});
    RunFrame();
    EXPECT_FALSE(sound->IsPlaying(SoundIndex::EngineHum)) << "a hidden car hums no more";
}

TEST(GameSoundSystemRules, TheHumRisesWithSpeedAndHoldsAboveTheTop) {
    const GameSoundSystem::EngineHumTuning t; // 0.8 → 2.4 pitch, 0.35 → 1 volume, top at 50 m/s
    // Both values rise in a straight line and are held at the ends. 25 m/s is half way, so the
    // pitch is 0.8 + 0.5 * 1.6 = 1.6 and the volume 0.35 + 0.5 * 0.65 = 0.675. 80 m/s counts as
    // 50, and -3 counts as 0.
    const struct {
        float speed, pitch, volume;
    } cases[] = {
        {0.0f, 0.8f, 0.35f}, {25.0f, 1.6f, 0.675f}, {50.0f, 2.4f, 1.0f},
        {80.0f, 2.4f, 1.0f}, {-3.0f, 0.8f, 0.35f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(GameSoundSystem::EngineHumPitch(c.speed, t), c.pitch, 1e-5f);
        EXPECT_NEAR(GameSoundSystem::EngineHumVolume(c.speed, t), c.volume, 1e-5f);
    }
}

TEST(GameSoundSystemRules, ACrashNeedsTheSettingsSpeed) {
    EXPECT_FALSE(GameSoundSystem::IsCrash(5.9f, 6.0f));
    // The limit itself already counts as a crash: 6.0 passes, 5.9 does not.
    EXPECT_TRUE(GameSoundSystem::IsCrash(6.0f, 6.0f));
    EXPECT_TRUE(GameSoundSystem::IsCrash(30.0f, 6.0f));
}

} // namespace
