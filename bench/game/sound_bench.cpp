// The game's sound system through a busy race frame: the hum following the player car's speed, NO2
// burning (a consumption event every frame), a shift every 30 frames and a coin tick every 10, with
// the mixer mixing what plays (as the audio thread would, here on the bench's thread) or not. Reports the
// time per frame and the heap allocations per frame, which must stay 0 once warm.

#include "bench/common/MeasureAllocations.h"
#include "game/car/CarEntity.h"
#include "game/car/ShiftType.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnRaceStartEventArgs.h"
#include "game/sound/GameSoundSystem.h"
#include "game/sound/SoundIndex.h"
#include "game/sound/SoundProperty.h"
#include "game/sound/SoundResourceSet.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace SoundIndex = Game::Sound::SoundIndex;

// Every sound as 0.2 s of quiet tone (the loops loop), so one-shots end and voices come free.
std::shared_ptr<Game::Sound::SoundResourceSet> ToneSet() {
    auto set = std::make_shared<Game::Sound::SoundResourceSet>();
    for (int index = 1; index < SoundIndex::Count; ++index) {
        auto p = std::make_shared<Game::Sound::SoundProperty>();
        p->index = index;
        p->clip = std::make_shared<engine::AudioClip>("tone" + std::to_string(index), 1, 48000,
                                                      std::vector<float>(9600, 0.05f));
        p->isLoop =
            index == SoundIndex::EngineHum || index == SoundIndex::No2Burn || index >= SoundIndex::MusicHome;
        set->soundProperties.push_back(p);
    }
    set->OnEnable();
    return set;
}

// Argument 1: the mixer mixes the frame's audio too (the audio thread's share); 0: the frame loop and
// the sound system alone.
void BM_SoundRaceFrame(benchmark::State& state) {
    const bool mix = state.range(0) != 0;
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
    tween::Tweens::Install();
    engine::Scene::Create("Launch");
    auto* root = engine::GameObject::Create("Framework");
    auto* events = root->AddComponent<fw::EventComponent>();
    root->AddComponent<Game::Framework>();
    engine::GameObject::Create("SystemEntry")->AddComponent<Game::SystemEntry>();
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);

    auto* sound = Game::SystemBase::Create<Game::Sound::GameSoundSystem>(ToneSet(), nullptr);
    engine::GameObject* object = engine::GameObject::Create("Car01");
    auto* body = object->AddComponent<physics::Rigidbody>();
    body->SetUseGravity(false);
    object->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
    auto* car = object->AddComponent<Game::Car::CarEntity>();
    car->SetRigidbody(body);
    car->SetCarSetting(std::make_shared<Game::Car::Setting::CarSetting>());
    car->OnInit({});
    car->OnShow({});
    sound->SetPlayerCar(car);
    events->Fire(nullptr, Game::GameEvent::OnRaceStartEventArgs::Ceate());

    std::array<float, 2 * 800> mixed{}; // one frame of stereo at 48 kHz
    int frame = 0;
    float no2 = 1.0f;
    auto step = [&] {
        ++frame;
        body->SetVelocity({0.0f, 0.0f, static_cast<float>(frame % 600) * 0.1f});
        no2 = no2 > 0.01f ? no2 - 0.005f : 1.0f;
        events->Fire(nullptr, Game::GameEvent::OnNO2AmountChangeEventArgs::Create(no2));
        if (frame % 10 == 0)
            events->Fire(nullptr, Game::GameEvent::OnCoinCountChangedEventArgs::Create(frame));
        if (frame % 30 == 0)
            events->Fire(nullptr, Game::GameEvent::OnPlayerShiftEventArgs::Create(
                                      0, Game::Car::ShiftType::Perfect, 0));
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);
        if (mix) engine::AudioMixer::Mix(mixed.data(), 800);
    };
    for (int i = 0; i < 300; ++i)
        step(); // warm: every voice, pool and queue at its size
    bench::MeasureAllocations(state, "allocs_per_frame", step);
    benchmark::DoNotOptimize(mixed);
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
}
BENCHMARK(BM_SoundRaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
