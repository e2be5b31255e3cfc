#pragma once

#include "game/core/System.h"
#include "game/sound/SoundIndex.h"
#include "platform/app/GameEventHandler.h"
#include "platform/engine/Ref.h"

#include <array>
#include <memory>

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine
namespace fw {
class GameEventArgs;
}
namespace Game::Car {
class CarEntity;
}

namespace Game::Sound {

class GameAudioSourceEntity;
class SoundProperty;
class SoundResourceSet;
class SoundSetting;

// The game's sound: one system that listens to the game events and plays the sound set's clips at
// their moments, so no other code plays sound. Moments and sounds (SoundIndex):
//   a judged shift           Perfect: the chime, Good: the click, Late: the low thud; and, when the
//                            player allows it, a short vibration
//   the count-down form      a beep at 0, 1 and 2 s (real time) after it opened, the higher go at 3 s
//   the race start           the engine hum starts; from then on its pitch and volume follow the
//                            player car's speed every frame, until the car is hidden
//   NO2 going down           the ignition whoosh once, then the burn loop until it stops going
//                            down for No2BurnHold seconds (fades out)
//   the car enters water     the splash;   a trampoline bounce: the bounce
//   a collision at a relative speed of at least the sound setting's
//   groundedAudioRequiresMinGroundedSpeed   the crash (at most one per CrashCooldown)
//   a part knocked off       the clatter;  the coin count changes: a tick (one per frame)
//   a button's click sound   its sound (0: the tap)
//   music                    the loop of the level's type from the race start until the home
//                            form opens again, the home loop before and after; switching fades
//                            the new one in
// While the game is paused the hum, the burn and the one-shots pause with it; the music plays on.
// Music plays in the mixer's Music group, everything else in Effects, whose volumes the player
// sets. Without a sound set the game is silent (the start-up logs why).
class GameSoundSystem final : public System<GameSoundSystem> {
public:
    static constexpr int OneShotVoices = 8;
    // s of real time between the count-down's beeps; three beeps, then the go.
    static constexpr float CountdownStep = 1.0f;
    static constexpr int CountdownBeeps = 3;
    // s of game time: the shortest gap between two crash sounds, and how long the burn loop keeps
    // going after the last drop of NO2.
    static constexpr float CrashCooldown = 0.2f;
    static constexpr float No2BurnHold = 0.15f;
    // s of vibration on a judged shift (a Perfect buzzes a little longer).
    static constexpr float ShiftVibration = 0.025f;
    static constexpr float PerfectShiftVibration = 0.045f;

    // How the engine hum follows the car's speed: both rise linearly from rest to topSpeed and
    // stay there above it.
    struct EngineHumTuning {
        float topSpeed = 50.0f;   // m/s
        float idlePitch = 0.8f;   // playback-rate factor at rest
        float topPitch = 2.4f;    // at topSpeed and above
        float idleVolume = 0.35f; // share of the hum's own volume at rest
        float topVolume = 1.0f;
    };
    static float EngineHumPitch(float speed, const EngineHumTuning& tuning);
    // The share of the hum property's volume (0 … 1).
    static float EngineHumVolume(float speed, const EngineHumTuning& tuning);

    EngineHumTuning engineHum;

    // A collision that sounds like a crash: its relative speed (m/s) reaches `minSpeed`.
    static bool IsCrash(float relativeSpeed, float minSpeed) { return relativeSpeed >= minSpeed; }
    // m/s: the sound setting's groundedAudioRequiresMinGroundedSpeed (5 without a setting).
    float CrashMinSpeed() const { return crashMinSpeed; }

    // Times each sound was started since the system was created (by SoundIndex); for tests and the
    // debug read-out.
    int PlayCount(int index) const;
    // A source plays that sound now.
    bool IsPlaying(int index) const;
    // The music loop in force (a SoundIndex), 0 before the first frame.
    int CurrentMusic() const { return currentMusic; }
    engine::AudioSource* HumSource() const;
    engine::AudioSource* MusicSource() const;
    Car::CarEntity* PlayerCar() const;
    // The player car whose speed the hum follows: found when the entity manager shows the car;
    // tests hand one in.
    void SetPlayerCar(Car::CarEntity* car);

    ~GameSoundSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    friend class Game::SystemBase;
    // `set` may be null (a silent game); `setting` null uses the defaults.
    GameSoundSystem(std::shared_ptr<const SoundResourceSet> set, std::shared_ptr<const SoundSetting> setting);

    const std::shared_ptr<SoundProperty>& Property(int index) const;
    // Starts `index` on a free one-shot voice (or the one started longest ago); `pausable` false
    // for the interface's own sounds, which play while the game is paused.
    void Play(int index, bool pausable = true);
    void StartLoop(GameAudioSourceEntity& source, int index);
    void OnGameEvent(const void* sender, fw::GameEventArgs& e);
    void OnShift(int shiftType);
    void OnNo2(float percent);
    void UpdateHum();
    void UpdateMusic();
    void UpdatePause();
    void StopHum();
    void Subscribe(bool on);

    std::shared_ptr<const SoundResourceSet> soundSet;
    float crashMinSpeed = 5.0f; // m/s
    engine::Ref<engine::GameObject> root;
    std::unique_ptr<GameAudioSourceEntity> music;
    std::unique_ptr<GameAudioSourceEntity> hum;
    std::unique_ptr<GameAudioSourceEntity> burn;
    std::array<std::unique_ptr<GameAudioSourceEntity>, OneShotVoices> oneShots;
    int nextOneShot = 0;
    std::array<int, SoundIndex::Count> playCounts{};
    engine::Ref<Car::CarEntity> playerCar;
    bool humOn = false;
    // From the race start until the home form opens again: the level's music.
    bool raceMusic = false;
    int currentMusic = 0;
    // Count-down: the next beep to play (CountdownBeeps is the go; -1 when none is due) and the
    // real time until it.
    int countdownNext = -1;
    float countdownTimer = 0.0f;
    float crashCooldown = 0.0f;
    float lastNo2Percent = -1.0f;
    float burnTimer = 0.0f;
    bool coinTickedThisFrame = false;
    bool paused = false;
    bool subscribed = false;
};

} // namespace Game::Sound
