/*
 * Checks how the main camera's picture reaches the UI camera's output: which camera gets a blit
 * pass queued, how many such features the pipeline holds, and when the pass really copies. The
 * fixture builds one object for each camera and a feature of its own, and the cases hand that
 * feature camera data made by a helper. A recording context takes the place of the real one, so a
 * pass is judged by the command buffers it submits and no GPU is needed.
 */
#include "game/quality/UICameraRenderFeature.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderTexture.h"
#include "platform/render/RenderContext.h"
#include "tests/game/quality/QualityFixture.h"

namespace {

using Game::GameCamera::GameMainCamera;
using Game::GameCamera::UICamera;
using Game::Quality::RenderSize;
using Game::Quality::UICameraRenderFeature;

// Records the command buffers a pass runs.
struct RecordingContext final : render::RenderContext {
    struct Run {
        std::string name;
        std::vector<render::CommandBuffer::Command> commands;
    };
    std::vector<Run> runs;
    struct NoGeometry final : engine::DynamicGeometrySink {
        void Draw(const engine::Material&, const engine::DynamicVertex*, int, const std::uint16_t*, int,
                  const engine::DynamicDrawOptions&) override {}
    } sink;
    void ExecuteCommandBuffer(const render::CommandBuffer& buffer) override {
        // The name and commands are copied out because the pass clears and refills its buffer; a
        // kept reference would let a later run change an earlier record.
        runs.push_back({buffer.name, buffer.commands()});
    }
    engine::DynamicGeometrySink& geometry() override { return sink; }
    void BindCameraTarget() override {}
    bool hasGpu() const override { return false; }
};

class UICameraRenderFeatureTest : public GameTest::QualityFixture {
protected:
    void SetUp() override {
        QualityFixture::SetUp();
        auto* uiObject = engine::GameObject::Create("UICamera");
        uiObject->AddComponent<engine::Camera>();
        ui = uiObject->AddComponent<UICamera>();
        auto* mainObject = engine::GameObject::Create("MainCamera");
        mainObject->AddComponent<engine::Camera>();
        main = mainObject->AddComponent<GameMainCamera>();
        feature.Create();
    }
    render::CameraRenderData For(const engine::Camera* camera) {
        render::CameraRenderData data;
        data.camera = camera;
        data.baseCamera = camera;
        data.colorTarget = render::RenderTargetIdentifier::CameraTarget();
        return data;
    }

    UICamera* ui = nullptr;
    GameMainCamera* main = nullptr;
    // Held by the fixture and not by the pipeline, so the cases can drive its pass directly; the
    // install count below looks at the pipeline's own list.
    UICameraRenderFeature feature;
};

TEST_F(UICameraRenderFeatureTest, QueuesItsPassOnlyForTheUICamera) {
    render::RenderPassQueue queue;
    // Both calls share one queue, so the size of 1 after the second call also shows that the main
    // camera added nothing.
    feature.AddRenderPasses(queue, For(main->Camera()));
    EXPECT_TRUE(queue.passes().empty());
    feature.AddRenderPasses(queue, For(ui->Camera()));
    ASSERT_EQ(queue.passes().size(), 1u);
    EXPECT_EQ(queue.passes()[0]->name(), "MainGameCameraBlit");
    EXPECT_EQ(queue.passes()[0]->renderPassEvent, render::RenderPassEvent::BeforeRenderingOpaques);
    EXPECT_EQ(feature.pass()->sampler().name(), "MainGameCameraBlit");
}

TEST_F(UICameraRenderFeatureTest, TheUICameraInstallsTheFeatureOnce) {
    // Counts by dynamic type: each match adds 1 and any other feature adds 0, so the rest of the
    // pipeline's features do not disturb the result.
    auto count = [this] {
        int n = 0;
        for (const auto& f : pipeline.rendererFeatures())
            n += dynamic_cast<UICameraRenderFeature*>(f.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(count(), 1);
    // Switching the object off and on gives the UI camera a second occasion to install; adding
    // another feature without noticing the first would make the count 2.
    ui->gameObject()->SetActive(false);
    ui->gameObject()->SetActive(true);
    EXPECT_EQ(count(), 1);
}

TEST_F(UICameraRenderFeatureTest, CopiesTheMainPictureOnlyWhenItIsOffScreen) {
    RecordingContext context;
    feature.pass()->Setup(render::RenderTargetIdentifier::CameraTarget());
    feature.pass()->Execute(context, For(ui->Camera()));
    EXPECT_TRUE(context.runs.empty()) << "native: the UI camera is stacked on the main camera";

    // A render size of its own moves the main camera to a render texture, which the blit below
    // must have as its source.
    main->ApplyRenderSize({720, 1280});
    feature.pass()->Execute(context, For(ui->Camera()));
    ASSERT_EQ(context.runs.size(), 1u);
    EXPECT_EQ(context.runs[0].name, "MainGameCameraBlit");
    ASSERT_EQ(context.runs[0].commands.size(), 1u);
    const auto& blit = context.runs[0].commands[0];
    EXPECT_EQ(blit.kind, render::CommandBuffer::Command::Kind::Blit);
    EXPECT_EQ(blit.source, main->TargetRenderTexture());
    EXPECT_EQ(blit.destination.kind, render::RenderTargetIdentifier::Kind::CameraTarget);

    // A second run must again submit one command. Without the clearing, the first blit would still
    // be in the buffer and this record would hold 2.
    feature.pass()->Execute(context, For(ui->Camera()));
    EXPECT_EQ(context.runs.back().commands.size(), 1u) << "the buffer is cleared between runs";
}

} // namespace
