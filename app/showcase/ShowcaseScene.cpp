#include "app/showcase/ShowcaseScene.h"

#include "app/showcase/ShowcaseDirector.h"
#include "app/showcase/ShowcaseDriver.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "game/car/wheels/WheelController.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ParticleSystemRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/NoiseSettings.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

#include <array>
#include <memory>
#include <string>

namespace app {
namespace {

using engine::GameObject;
using math::Color;
using math::Vector3;

// Layers as the game numbers them.
constexpr int kCarLayer = 6;
constexpr int kRoadLayer = 7;
constexpr int kUiLayer = 5;

std::shared_ptr<engine::Material> Lit(const Color& c, float gloss = 0.2f) {
    auto m = std::make_shared<engine::Material>("Lit");
    m->color = c;
    m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<engine::Material> Effect(const Color& c, engine::BlendMode blend) {
    auto m = std::make_shared<engine::Material>("Unlit");
    m->color = c;
    m->SetTransparent(true);
    m->blendMode = blend;
    m->cullMode = engine::CullMode::Off;
    m->SetFloat("_FogEnabled", 0.0f);
    return m;
}

GameObject* Solid(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material, const Vector3& at) {
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// A static box of the road layer: drawn and driven on.
GameObject* RoadBox(const char* name, const Vector3& size, const Vector3& at, const Vector3& euler,
                    const Color& colour) {
    GameObject* go = Solid(name, nullptr, engine::Mesh::CreateCube(size), Lit(colour, 0.1f), at);
    go->SetLayer(kRoadLayer);
    go->transform()->SetEulerAngles(euler);
    go->AddComponent<physics::BoxCollider>()->SetSize(size);
    return go;
}

void Environment() {
    auto& rs = engine::RenderSettings::Get();
    rs.ambientLight = {0.42f, 0.48f, 0.58f, 1.0f};
    rs.fog = true;
    rs.fogColor = {0.78f, 0.88f, 0.95f, 1.0f};
    rs.fogStartDistance = 40.0f;
    rs.fogEndDistance = 220.0f;
    rs.skyTopColor = {0.22f, 0.50f, 0.86f, 1.0f};
    rs.skyHorizonColor = {0.80f, 0.90f, 0.97f, 1.0f};
    rs.skyBottomColor = {0.55f, 0.62f, 0.66f, 1.0f};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.94f, 0.82f, 1.0f};
    light->intensity = 1.15f;
    light->shadowStrength = 0.8f;
    rs.sun = light;
}

void Track() {
    const Color asphalt{0.24f, 0.25f, 0.28f, 1.0f};
    RoadBox("Road", {10.0f, 1.0f, 320.0f}, {0.0f, -0.5f, 140.0f}, {0, 0, 0}, asphalt);
    // Lane marks: thin white slabs on the road (drawn only).
    auto dash = engine::Mesh::CreateCube({0.25f, 0.02f, 3.0f});
    auto white = Lit({0.95f, 0.95f, 0.92f, 1.0f}, 0.1f);
    GameObject* marks = GameObject::Create("LaneMarks");
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Dash" + std::to_string(i);
        Solid(name.c_str(), marks->transform(), dash, white,
              {0.0f, 0.01f, -10.0f + 8.0f * static_cast<float>(i)});
    }
    // Kerbs in the level's sand colour, one each side.
    auto kerb = engine::Mesh::CreateCube({0.6f, 0.3f, 320.0f});
    auto sand = Lit({0.93f, 0.80f, 0.55f, 1.0f}, 0.05f);
    Solid("KerbLeft", nullptr, kerb, sand, {-5.3f, 0.05f, 140.0f});
    Solid("KerbRight", nullptr, kerb, sand, {5.3f, 0.05f, 140.0f});

    // The ramp: a tilted slab the wheels roll up; the car leaves its top edge in the air.
    RoadBox("Ramp", {6.0f, 0.6f, 12.0f}, {0.0f, 0.9f, 60.0f}, {-11.0f, 0.0f, 0.0f},
            {0.95f, 0.55f, 0.15f, 1.0f});

    // Water on both sides: a translucent teal surface with a sandy bed under it.
    auto water = std::make_shared<engine::Material>("Lit");
    water->color = {0.10f, 0.62f, 0.66f, 0.62f};
    water->SetTransparent(true);
    water->SetFloat("_Glossiness", 0.85f);
    auto bed = Lit({0.80f, 0.70f, 0.48f, 1.0f}, 0.0f);
    auto plane = engine::Mesh::CreatePlane(60.0f, 320.0f, 8);
    for (float side : {-1.0f, 1.0f}) {
        const char* name = side < 0 ? "WaterLeft" : "WaterRight";
        Solid(name, nullptr, plane, water, {side * 35.6f, -0.25f, 140.0f});
        Solid(side < 0 ? "BedLeft" : "BedRight", nullptr, plane, bed, {side * 35.6f, -1.6f, 140.0f});
    }
}

engine::ParticleSystem* Particles(const char* name, engine::Transform* parent, const Vector3& at,
                                  std::shared_ptr<engine::Material> material) {
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    go->transform()->SetLocalPosition(at);
    material->mainTexture = engine::ParticleSystemRenderer::DefaultParticleTexture();
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    go->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(std::move(material));
    return ps;
}

// A buoy bobbing on the water, played by an animator: up and down and a slow sway.
void Buoy(const Vector3& at) {
    GameObject* buoy = GameObject::Create("Buoy");
    buoy->transform()->SetPosition(at);
    Solid("Float", buoy->transform(), engine::Mesh::CreateSphere(0.7f, 16),
          Lit({0.95f, 0.2f, 0.15f, 1.0f}, 0.5f), {0, 0, 0});
    Solid("Mast", buoy->transform(), engine::Mesh::CreateCube({0.15f, 1.6f, 0.15f}),
          Lit({0.95f, 0.95f, 0.9f, 1.0f}), {0, 1.0f, 0});
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorController::State bob;
    bob.name = "Bob";
    bob.clip.length = 2.0f;
    bob.clip.loop = true;
    bob.clip.bindings = {
        {"", "localPosition.y",
         math::AnimationCurve({{0.0f, at.y, 0, 0}, {1.0f, at.y + 0.35f, 0, 0}, {2.0f, at.y, 0, 0}})},
        {"", "localEulerAngles.z",
         math::AnimationCurve({{0.0f, -6, 0, 0}, {1.0f, 6, 0, 0}, {2.0f, -6, 0, 0}})}};
    controller->states = {bob};
    buoy->AddComponent<engine::Animator>()->SetController(controller);
}

struct Car {
    GameObject* root = nullptr;
    physics::Rigidbody* body = nullptr;
    ShowcaseDriver* driver = nullptr;
};

Car BuildCar() {
    Car car;
    car.root = GameObject::Create("ShowcaseCar");
    car.root->SetActive(false);
    car.root->SetLayer(kCarLayer);
    car.root->transform()->SetPosition({0.0f, 1.2f, 0.0f});
    car.body = car.root->AddComponent<physics::Rigidbody>();
    car.body->SetMass(1000.0f);
    car.body->SetAngularDrag(2.0f);
    car.root->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
    // Chunky, a little larger than life: a red body and a cabin.
    Solid("Body", car.root->transform(), engine::Mesh::CreateCube({1.9f, 0.6f, 4.1f}),
          Lit({0.90f, 0.12f, 0.10f, 1}, 0.6f), {0, 0.05f, 0});
    Solid("Cabin", car.root->transform(), engine::Mesh::CreateCube({1.5f, 0.55f, 2.0f}),
          Lit({0.95f, 0.92f, 0.88f, 1}, 0.7f), {0, 0.62f, -0.3f});
    Solid("Spoiler", car.root->transform(), engine::Mesh::CreateCube({1.8f, 0.08f, 0.45f}),
          Lit({0.12f, 0.12f, 0.14f, 1}), {0, 0.7f, -1.9f});

    const std::array<Vector3, 4> mounts{Vector3{-0.85f, -0.2f, 1.35f}, Vector3{0.85f, -0.2f, 1.35f},
                                        Vector3{-0.85f, -0.2f, -1.35f}, Vector3{0.85f, -0.2f, -1.35f}};
    auto tyre = engine::Mesh::CreateCylinder(0.5f, 0.45f, 18);
    auto rubber = Lit({0.08f, 0.08f, 0.09f, 1}, 0.1f);
    auto trailMaterial = Effect({0.05f, 0.05f, 0.05f, 0.55f}, engine::BlendMode::Alpha);
    car.driver = car.root->AddComponent<ShowcaseDriver>();
    car.driver->body = car.body;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const std::string name = "Wheel" + std::to_string(i);
        GameObject* w = GameObject::Create(name, car.root->transform());
        w->SetLayer(kCarLayer);
        w->transform()->SetLocalPosition(mounts[i]);
        auto* controller = w->AddComponent<Game::Car::Wheels::WheelController>();
        controller->SetParentRigidbody(car.body);
        controller->SetWheelRayTargetLayerMask(1 << kRoadLayer);
        GameObject* view = Solid((name + "View").c_str(), car.root->transform(), tyre, rubber, mounts[i]);
        view->AddComponent<ShowcaseWheelView>()->wheel = controller;
        if (i >= 2) {
            // Tyre marks behind the rear wheels, at the contact patch.
            GameObject* mark = GameObject::Create(name + "Mark", car.root->transform());
            mark->transform()->SetLocalPosition(mounts[i] + Vector3{0.0f, -0.62f, 0.0f});
            auto* trail = mark->AddComponent<engine::TrailRenderer>();
            trail->time = 1.6f;
            trail->minVertexDistance = 0.4f;
            trail->widthMultiplier = 0.4f;
            trail->colorGradient =
                math::Gradient({{{0.1f, 0.1f, 0.1f, 1}, 0.0f}}, {{0.6f, 0.0f}, {0.0f, 1.0f}});
            trail->SetSharedMaterial(trailMaterial);
            car.driver->trails.emplace_back(trail);
        }
    }

    // Exhaust: grey smoke in the world and a hot flame riding with the car.
    auto* smoke = Particles("ExhaustSmoke", car.root->transform(), {0.55f, -0.05f, -2.15f},
                            Effect({0.85f, 0.85f, 0.88f, 0.5f}, engine::BlendMode::Alpha));
    smoke->transform()->SetLocalEulerAngles({160.0f, 0.0f, 0.0f}); // out of the back, a little up
    smoke->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    smoke->main.startLifetime = {1.0f, 1.6f};
    smoke->main.startSpeed = {1.5f, 3.0f};
    smoke->main.startSize = {0.3f, 0.6f};
    smoke->main.gravityModifier = -0.05f;
    smoke->main.maxParticles = 200;
    smoke->emission.rateOverTime = 40.0f;
    smoke->shape.angle = 15.0f;
    smoke->shape.radius = 0.08f;
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = math::AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 3.0f);
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.color = math::Gradient({{{1, 1, 1, 1}, 0.0f}}, {{0.8f, 0.0f}, {0.0f, 1.0f}});

    auto* flame = Particles("ExhaustFlame", car.root->transform(), {-0.55f, -0.05f, -2.15f},
                            Effect({1.0f, 0.55f, 0.15f, 1.0f}, engine::BlendMode::Additive));
    flame->transform()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    flame->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    flame->main.startLifetime = {0.15f, 0.3f};
    flame->main.startSpeed = {3.0f, 5.0f};
    flame->main.startSize = {0.25f, 0.45f};
    flame->main.maxParticles = 100;
    flame->emission.rateOverTime = 90.0f;
    flame->shape.angle = 8.0f;
    flame->shape.radius = 0.05f;
    flame->sizeOverLifetime.enabled = true;
    flame->sizeOverLifetime.size = math::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    flame->colorOverLifetime.enabled = true;
    flame->colorOverLifetime.color = math::Gradient({{{1, 0.9f, 0.5f, 1}, 0.0f}, {{1, 0.3f, 0.05f, 1}, 1.0f}},
                                                    {{1.0f, 0.0f}, {0.0f, 1.0f}});
    car.driver->effects = {smoke, flame};
    car.root->SetActive(true);
    return car;
}

// White spray rising from the water beside the ramp's landing, in bursts.
void Splashes() {
    auto spray = Effect({1.0f, 1.0f, 1.0f, 0.85f}, engine::BlendMode::Alpha);
    for (float side : {-1.0f, 1.0f}) {
        engine::ParticleSystem* ps =
            Particles(side < 0 ? "SplashLeft" : "SplashRight", nullptr, {side * 7.5f, -0.2f, 78.0f}, spray);
        ps->transform()->SetEulerAngles({-90.0f, 0.0f, 0.0f}); // up
        ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
        ps->main.duration = 1.5f;
        ps->main.startLifetime = {0.9f, 1.4f};
        ps->main.startSpeed = {4.0f, 7.0f};
        ps->main.startSize = {0.15f, 0.35f};
        ps->main.gravityModifier = 1.0f;
        ps->main.maxParticles = 300;
        ps->emission.rateOverTime = 25.0f;
        ps->emission.bursts = {{0.0f, 60, 1, 0.01f}};
        ps->shape.angle = 20.0f;
        ps->shape.radius = 0.8f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = math::Gradient({{{1, 1, 1, 1}, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    }
}

void Cameras(const Car& car) {
    // The real cameras: the game camera with the brain, and the UI camera stacked on it.
    GameObject* ui = GameObject::Create("UICamera");
    auto* uiCamera = ui->AddComponent<engine::Camera>();
    uiCamera->clearFlags = engine::CameraClearFlags::Depth;
    uiCamera->cullingMask = 1u << kUiLayer;
    uiCamera->orthographic = true;
    uiCamera->depth = 1.0f;
    ui->AddComponent<Game::GameCamera::UICamera>();

    GameObject* main = GameObject::Create("MainCamera");
    main->SetTag("MainCamera");
    main->transform()->SetPosition({0.0f, 4.0f, -9.0f});
    auto* camera = main->AddComponent<engine::Camera>();
    camera->cullingMask = ~(1u << kUiLayer);
    camera->farClipPlane = 400.0f;
    auto* brain = main->AddComponent<vcam::CameraBrain>();
    brain->defaultBlend = {vcam::BlendDefinition::Style::EaseInOut, 1.5f};
    main->AddComponent<Game::GameCamera::GameMainCamera>();

    // Shot 1: behind and above the car, a little shake.
    GameObject* follow = GameObject::Create("FollowCamera");
    auto* followCam = follow->AddComponent<vcam::VirtualCamera>();
    followCam->follow = car.root->transform();
    followCam->lookAt = car.root->transform();
    followCam->followOffset = {0.0f, 3.6f, -10.0f};
    followCam->bindingMode = vcam::VirtualCamera::BindingMode::WorldSpace;
    followCam->fieldOfView = 58.0f;
    auto shake = std::make_shared<vcam::NoiseSettings>();
    shake->position.push_back({{0.8f, 0.03f}, {1.1f, 0.03f}, {0.5f, 0.0f}});
    shake->orientation.push_back({{1.7f, 0.25f}, {1.3f, 0.25f}, {0.9f, 0.15f}});
    followCam->SetNoiseProfile(shake);

    // Shot 2: on a dolly path beside the road, kept level with the car by the automatic dolly.
    GameObject* pathObject = GameObject::Create("SideDollyPath");
    auto* path = pathObject->AddComponent<vcam::SmoothPath>();
    path->SetWaypoints({{{16.0f, 5.0f, -10.0f}},
                        {{19.0f, 8.0f, 50.0f}},
                        {{15.0f, 6.0f, 110.0f}},
                        {{20.0f, 9.0f, 170.0f}},
                        {{16.0f, 6.0f, 240.0f}}});
    GameObject* side = GameObject::Create("DollyCamera");
    auto* sideCam = side->AddComponent<vcam::VirtualCamera>();
    sideCam->follow = car.root->transform();
    sideCam->lookAt = car.root->transform();
    sideCam->fieldOfView = 42.0f;
    auto* dolly = side->AddComponent<vcam::TrackedDolly>();
    dolly->path = path;
    dolly->positionUnits = vcam::PositionUnits::Distance;
    dolly->autoDolly.enabled = true;
    dolly->autoDolly.positionOffset = 6.0f; // a little ahead of the car
    dolly->autoDolly.searchRadius = -1;

    auto* director = GameObject::Create("ShotDirector")->AddComponent<ShowcaseDirector>();
    director->shots = {followCam, sideCam};
    director->shotSeconds = 4.0f;
}

} // namespace

void BuildShowcase(engine::Scene& scene) {
    engine::Scene::SetActive(&scene);
    Environment();
    Track();
    Buoy({-9.0f, -0.1f, 40.0f});
    Buoy({10.0f, -0.1f, 95.0f});
    Splashes();
    const Car car = BuildCar();
    Cameras(car);
}

void RegisterShowcaseTypes() {
    asset::TypeRegistry::RegisterComponent<ShowcaseDriver>("ShowcaseDriver");
    asset::TypeRegistry::RegisterComponent<ShowcaseDirector>("ShowcaseDirector");
    asset::TypeRegistry::RegisterComponent<ShowcaseWheelView>("ShowcaseWheelView");
}

} // namespace app
