/*
 * Turns game events into sounds, either at once in OnGameEvent or by setting state that OnUpdate
 * works off frame by frame, such as the count-down, the burn's hold time and the choice of music.
 * Short sounds go through Play, which picks one of a pool of voices; the hum, the burn and the
 * music have a source each, started by StartLoop. Both look the sound up by number and skip it
 * when the set lacks it. Enabling creates the sources if needed and subscribes to the events;
 * disabling unsubscribes and silences the sources but keeps them for the next enabling.
 */
#include "game/sound/GameSoundSystem.h"

#include "game/car/CarEntity.h"
#include "game/car/CarPlayerContext.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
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
#include "game/level/SceneManager.h"
#include "game/sound/GameAudioSourceEntity.h"
#include "game/sound/SoundProperty.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/HudForms.h"
#include "platform/app/Entity.h"
#include "platform/app/EntityEvents.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <utility>

namespace Game::Sound {

namespace {

// Share of the way from rest to `top`, held within 0 and 1: 25 of 50 gives 0.5, 80 of 50 gives 1.
// A `top` of 0 or less counts as full speed, which also avoids dividing by zero.
float Ramp(float speed, float top) { return top > 0.0f ? std::clamp(speed / top, 0.0f, 1.0f) : 1.0f; }

// The events this system plays sounds for.
std::array<int, 11> SubscribedIds() {
    // Subscribe walks this list both to add and to remove handlers, so the two stay in step. A new
    // event needs an entry here, a larger array size and a branch in OnGameEvent.
    return {GameEvent::OnPlayerShiftEventArgs::UniqueId(),
            GameEvent::OnFormOpenedEventArgs::UniqueId(),
            GameEvent::OnRaceStartEventArgs::UniqueId(),
            GameEvent::OnNO2AmountChangeEventArgs::UniqueId(),
            GameEvent::OnCarEnterWaterEventArgs::UniqueId(),
            GameEvent::OnCarBounceEventArgs::UniqueId(),
            GameEvent::OnCarCollisionEnterEventArgs::UniqueId(),
            GameEvent::OnCarPartDroppedEventArgs::UniqueId(),
            GameEvent::OnCoinCountChangedEventArgs::UniqueId(),
            GameEvent::OnUIClickSoundEventArgs::UniqueId(),
            fw::ShowEntitySuccessEventArgs::EventId};
}

} // namespace

// With the default tuning, 25 m/s gives 0.8 + 1.6 × 0.5 = 1.6.
float GameSoundSystem::EngineHumPitch(float speed, const EngineHumTuning& t) {
    return t.idlePitch + (t.topPitch - t.idlePitch) * Ramp(speed, t.topSpeed);
}

// With the default tuning, 25 m/s gives 0.35 + 0.65 × 0.5 = 0.675. The clamp keeps the share in
// range even when the tuning's volumes are not.
float GameSoundSystem::EngineHumVolume(float speed, const EngineHumTuning& t) {
    return std::clamp(t.idleVolume + (t.topVolume - t.idleVolume) * Ramp(speed, t.topSpeed), 0.0f, 1.0f);
}

GameSoundSystem::GameSoundSystem(std::shared_ptr<const SoundResourceSet> set,
                                 std::shared_ptr<const SoundSetting> setting)
    : soundSet(std::move(set)) {
    if (setting) crashMinSpeed = setting->GroundedAudioRequiresMinGroundedSpeed();
}

// The handlers are bound to this object, so they must be gone before it is. After OnDisable this
// does nothing.
GameSoundSystem::~GameSoundSystem() { Subscribe(false); }

void GameSoundSystem::OnEnable() {
    System::OnEnable();
    // Enabling again reuses the existing object and its sources.
    if (!root) {
        engine::GameObject* object = engine::GameObject::Create("GameSound");
        root = object;
        auto source = [object](engine::AudioGroup group) {
            auto* s = object->AddComponent<engine::AudioSource>();
            s->SetOutputGroup(group);
            return std::make_unique<GameAudioSourceEntity>(s);
        };
        music = source(engine::AudioGroup::Music);
        hum = source(engine::AudioGroup::Effects);
        burn = source(engine::AudioGroup::Effects);
        for (auto& voice : oneShots)
            voice = source(engine::AudioGroup::Effects);
    }
    Subscribe(true);
}

void GameSoundSystem::OnDisable() {
    System::OnDisable();
    Subscribe(false);
    // Stops the engine sources directly, skipping the fade-outs that GameAudioSourceEntity::Stop
    // would run.
    for (GameAudioSourceEntity* s : {music.get(), hum.get(), burn.get()})
        if (engine::AudioSource* source = s ? s->AudioSource() : nullptr) source->Stop();
    for (auto& voice : oneShots)
        if (engine::AudioSource* source = voice ? voice->AudioSource() : nullptr) source->Stop();
    humOn = false;
    // No music has the number 0, so the first UpdateMusic after enabling again sees a change and
    // starts the loop.
    currentMusic = 0;
}

void GameSoundSystem::Subscribe(bool on) {
    if (on == subscribed) return;
    fw::EventComponent* events = Framework::EventComponent();
    // Stays false when there is no event component, so a later call with `on` true tries again.
    subscribed = on && events;
    if (!events) return;
    const auto handler = fw::GameEventHandler::Bind<&GameSoundSystem::OnGameEvent>(this);
    for (const int id : SubscribedIds()) {
        if (on)
            events->Subscribe(id, handler);
        else
            events->Unsubscribe(id, handler);
    }
}

const std::shared_ptr<SoundProperty>& GameSoundSystem::Property(int index) const {
    // Gives a missing set or number something to refer to, since the result is a reference.
    // Callers test it for null.
    static const std::shared_ptr<SoundProperty> none;
    if (!soundSet) return none;
    const auto it = soundSet->soundPropertyMap.find(index);
    return it == soundSet->soundPropertyMap.end() ? none : it->second;
}

int GameSoundSystem::PlayCount(int index) const {
    return index >= 0 && index < SoundIndex::Count ? playCounts[static_cast<std::size_t>(index)] : 0;
}

bool GameSoundSystem::IsPlaying(int index) const {
    auto plays = [index](const std::unique_ptr<GameAudioSourceEntity>& s) {
        // Compares the number stored in the property, not its key in the set, so an entry whose
        // two numbers differ is not found under its key.
        return s && s->IsPlaying() && s->GetSoundProperty() && s->GetSoundProperty()->index == index;
    };
    return plays(music) || plays(hum) || plays(burn) || std::any_of(oneShots.begin(), oneShots.end(), plays);
}

engine::AudioSource* GameSoundSystem::HumSource() const { return hum ? hum->AudioSource() : nullptr; }
engine::AudioSource* GameSoundSystem::MusicSource() const { return music ? music->AudioSource() : nullptr; }
Car::CarEntity* GameSoundSystem::PlayerCar() const { return playerCar.get(); }
void GameSoundSystem::SetPlayerCar(Car::CarEntity* car) { playerCar = car; }

void GameSoundSystem::Play(int index, bool pausable) {
    const std::shared_ptr<SoundProperty>& property = Property(index);
    if (!property) return;
    // A free voice, else the one started longest ago (round robin).
    GameAudioSourceEntity* voice = nullptr;
    // The search starts at nextOneShot and wraps round: from 6 it tries 6, 7, 0 and on up to 5,
    // and takes the first voice that is not playing.
    for (int i = 0; i < OneShotVoices && !voice; ++i) {
        GameAudioSourceEntity* candidate =
            oneShots[static_cast<std::size_t>((nextOneShot + i) % OneShotVoices)].get();
        if (candidate && !candidate->IsPlaying()) voice = candidate;
    }
    // With every voice busy, the one at nextOneShot is cut off and reused.
    if (!voice) voice = oneShots[static_cast<std::size_t>(nextOneShot)].get();
    nextOneShot = (nextOneShot + 1) % OneShotVoices;
    if (!voice) return;
    voice->SetSoundProperty(property);
    voice->Play();
    // A sound of the game started while it is paused waits with the rest; a tap on the pause panel
    // is heard at once.
    if (engine::AudioSource* source = voice->AudioSource(); source && paused && pausable) source->Pause();
    // Reached only once a voice has been started, so sounds missing from the set are not counted.
    if (index >= 0 && index < SoundIndex::Count) ++playCounts[static_cast<std::size_t>(index)];
}

// Whether the sound repeats is up to its property's isLoop. The source is taken by reference, so
// callers check beforehand that it exists.
void GameSoundSystem::StartLoop(GameAudioSourceEntity& source, int index) {
    const std::shared_ptr<SoundProperty>& property = Property(index);
    if (!property) return;
    source.SetSoundProperty(property);
    source.Play();
    if (index >= 0 && index < SoundIndex::Count) ++playCounts[static_cast<std::size_t>(index)];
}

void GameSoundSystem::OnGameEvent(const void* sender, fw::GameEventArgs& e) {
    (void)sender;
    if (auto* shift = GameEvent::OnPlayerShiftEventArgs::From(e)) {
        OnShift(static_cast<int>(shift->ShiftType));
    } else if (auto* opened = GameEvent::OnFormOpenedEventArgs::From(e)) {
        if (opened->openedFormType == UI::StartCountDownForm::UniqueId()) {
            // A timer of 0 makes the first beep due in the next OnUpdate.
            countdownNext = 0;
            countdownTimer = 0.0f;
        } else if (opened->openedFormType == UI::HomeForm::UniqueId()) {
            raceMusic = false; // back on the ready screen
        }
    } else if (GameEvent::OnRaceStartEventArgs::From(e)) {
        raceMusic = true;
        lastNo2Percent = -1.0f; // a new race's store: only its own drops burn
        // Needs a player car already known; without one the race start leaves the hum off. humOn
        // keeps a second race start from restarting a running hum.
        if (hum && playerCar && !humOn) {
            StartLoop(*hum, SoundIndex::EngineHum);
            humOn = true;
            // Sets pitch and volume for the car's present speed now, without waiting for the next
            // frame.
            UpdateHum();
        }
    } else if (auto* no2 = GameEvent::OnNO2AmountChangeEventArgs::From(e)) {
        OnNo2(no2->percent);
    } else if (GameEvent::OnCarEnterWaterEventArgs::From(e)) {
        Play(SoundIndex::Splash);
    } else if (GameEvent::OnCarBounceEventArgs::From(e)) {
        Play(SoundIndex::Bounce);
    } else if (auto* hit = GameEvent::OnCarCollisionEnterEventArgs::From(e)) {
        // The cooldown starts only when a crash is played, so contacts that are too gentle do not
        // hold back a real crash right after them.
        if (crashCooldown <= 0.0f && IsCrash(hit->collision.relativeVelocity().magnitude(), crashMinSpeed)) {
            Play(SoundIndex::Crash);
            crashCooldown = CrashCooldown;
        }
    } else if (GameEvent::OnCarPartDroppedEventArgs::From(e)) {
        Play(SoundIndex::PartClatter);
    } else if (GameEvent::OnCoinCountChangedEventArgs::From(e)) {
        // OnUpdate clears the flag, so several coin changes between two updates give a single
        // tick.
        if (!coinTickedThisFrame) Play(SoundIndex::CoinTick);
        coinTickedThisFrame = true;
    } else if (auto* click = GameEvent::OnUIClickSoundEventArgs::From(e)) {
        // `false` lets the click be heard while the game is paused.
        Play(click->soundId > 0 ? click->soundId : SoundIndex::ButtonTap, false);
    } else if (e.Id() == fw::ShowEntitySuccessEventArgs::EventId) {
        // The cast relies on the id compared just before. Entities whose logic is not a car give
        // null below and are ignored.
        const auto& shown = static_cast<fw::ShowEntitySuccessEventArgs&>(e);
        auto* car = shown.entity ? dynamic_cast<Car::CarEntity*>(shown.entity->Logic()) : nullptr;
        if (car && Car::CarPlayerContext::Get().IsPlayerCar(*car)) playerCar = car;
    }
}

void GameSoundSystem::OnShift(int shiftType) {
    const auto type = static_cast<Car::ShiftType>(shiftType);
    switch (type) {
    case Car::ShiftType::Perfect:
        Play(SoundIndex::ShiftPerfect);
        break;
    case Car::ShiftType::Good:
        Play(SoundIndex::ShiftClick);
        break;
    case Car::ShiftType::Late:
        Play(SoundIndex::ShiftLate);
        break;
    case Car::ShiftType::NotReady:
        return; // never published; nothing was judged
    }
    // Without a settings system the shift still vibrates; only a setting that is switched off
    // prevents it.
    const auto* settings = GameSystem::PlayerSettingsSystem::Get();
    if (!settings || settings->Settings().vibration)
        engine::Haptics::Vibrate(type == Car::ShiftType::Perfect ? PerfectShiftVibration : ShiftVibration);
}

void GameSoundSystem::OnNo2(float percent) {
    // The first amount after a race start meets -1 and merely sets the baseline. After that a fall
    // such as 0.8 to 0.7 counts as burning, while an equal or higher amount does not.
    const bool consumed = lastNo2Percent >= 0.0f && percent < lastNo2Percent;
    lastNo2Percent = percent;
    if (!consumed || !burn) return;
    // Each drop renews the hold time, so the loop lasts as long as drops keep coming within
    // No2BurnHold of each other.
    burnTimer = No2BurnHold;
    // While the loop is still sounding, a further drop needs no new whoosh or start.
    if (burn->IsPlaying()) return;
    Play(SoundIndex::No2Whoosh);
    StartLoop(*burn, SoundIndex::No2Burn);
}

void GameSoundSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    System::OnUpdate(elapseSeconds, realElapseSeconds);
    coinTickedThisFrame = false;
    crashCooldown -= elapseSeconds;
    // Comes before the sounds started below, so that Play sees this frame's pause state.
    UpdatePause();

    if (countdownNext >= 0) {
        // Counts real time, so the beeps keep their spacing when game time is slowed or stopped.
        countdownTimer -= realElapseSeconds;
        if (countdownTimer <= 0.0f) {
            Play(countdownNext < CountdownBeeps ? SoundIndex::CountdownBeep : SoundIndex::CountdownGo);
            // Adding the step, rather than setting it, carries the overshoot over: a timer at
            // -0.02 becomes 0.98, so late frames do not add up to a drift.
            countdownTimer += CountdownStep;
            // Runs 0, 1, 2 for the beeps, then 3 for the go, then -1, which ends the count-down.
            countdownNext = countdownNext < CountdownBeeps ? countdownNext + 1 : -1;
        }
    }

    // The test of burnTimer makes Stop run once per burn. A fading source still counts as playing,
    // and calling Stop again each frame would keep restarting its fade. With frames of 0.1 s, a
    // hold of 0.15 goes to 0.05 and then to -0.05, where the loop is stopped.
    if (burn && burn->IsPlaying() && burnTimer > 0.0f) {
        burnTimer -= elapseSeconds;
        if (burnTimer <= 0.0f) burn->Stop();
    }
    UpdateHum();
    UpdateMusic();
}

void GameSoundSystem::UpdatePause() {
    const bool now = engine::Time::isPaused();
    // Acts on a change only, so sources are paused or resumed once per switch.
    if (now == paused) return;
    paused = now;
    auto apply = [now](const std::unique_ptr<GameAudioSourceEntity>& s) {
        engine::AudioSource* source = s ? s->AudioSource() : nullptr;
        if (!source) return;
        if (now)
            source->Pause();
        else
            source->UnPause();
    };
    apply(hum);
    apply(burn);
    for (const auto& voice : oneShots)
        apply(voice);
}

void GameSoundSystem::UpdateHum() {
    // humOn is set only where hum exists, so hum is used below without a check.
    if (!humOn) return;
    Car::CarEntity* car = playerCar.get();
    if (!car || !car->Available()) {
        StopHum();
        return;
    }
    const physics::Rigidbody* body = car->Rigidbody();
    // A car without a body hums as if at rest.
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    if (engine::AudioSource* source = hum->AudioSource()) source->SetPitch(EngineHumPitch(speed, engineHum));
    // Scales the property's own volume. Volume() would return last frame's override, and the share
    // would then multiply up frame after frame. A property volume of 0.6 at 25 m/s gives 0.6 ×
    // 0.675 = 0.405.
    if (const std::shared_ptr<SoundProperty>& property = hum->GetSoundProperty())
        hum->OverrideVolume(property->volume * EngineHumVolume(speed, engineHum));
}

void GameSoundSystem::StopHum() {
    humOn = false;
    // Fades out from where the speed left it; the next start sets the volume again.
    if (hum) hum->Stop();
}

void GameSoundSystem::UpdateMusic() {
    // Stays the choice during a race too while there is no current level or its type has no case
    // below.
    int wanted = SoundIndex::MusicHome;
    if (raceMusic) {
        if (const Level::SceneManager* level = Level::SceneManager::Current()) {
            switch (level->LevelType()) {
            case Level::LevelType::Water:
                wanted = SoundIndex::MusicWater;
                break;
            case Level::LevelType::Slope:
                wanted = SoundIndex::MusicSlope;
                break;
            case Level::LevelType::Air:
                wanted = SoundIndex::MusicAir;
                break;
            }
        }
    }
    if (wanted == currentMusic || !music) return;
    // Noted before the start, so a loop missing from the set is not tried again every frame; the
    // music already playing then carries on.
    currentMusic = wanted;
    StartLoop(*music, wanted);
}

} // namespace Game::Sound
