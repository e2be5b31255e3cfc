/*
 * Draws the debug console with Dear ImGui and runs the actions a tester picks. Two player-loop
 * hooks drive it: UpdateToggles watches the key and touch gestures, and RenderOverlay times the
 * frame and, while the console is visible, builds the window and hands its draw data to the GL
 * renderer. Both share the single OverlayState with the public methods, so ShownLines,
 * ActionButtonRect and LastActionError report what the last build left there. In a player build
 * the other half of the conditional compiles instead, with empty bodies and fixed answers.
 */
#include "platform/sdk/DebugOverlay.h"

#include "platform/sdk/DebugConsole.h"

#ifndef GR_PLAYER_BUILD
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/GlBackend.h"
#include "platform/render/ImGuiRenderer.h"
#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#endif

namespace sdk {

bool DebugOverlay::AvailableFor(bool playerBuild, bool developmentBuild, bool enabledFromCommandLine) {
    // The player build wins over both other flags: (true, true, true) gives false, while (false,
    // false, true) gives true.
    return !playerBuild && (developmentBuild || enabledFromCommandLine);
}

bool DebugOverlay::IsPlayerBuild() {
#ifdef GR_PLAYER_BUILD
    return true;
#else
    return false;
#endif
}

bool DebugOverlay::IsDevelopmentBuild() {
#ifdef GR_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

#ifdef GR_PLAYER_BUILD

// A player's build has no console at all.
bool DebugOverlay::Available() { return false; }
void DebugOverlay::EnableFromCommandLine() {}
void DebugOverlay::Install() {}
void DebugOverlay::Uninstall() {}
bool DebugOverlay::IsVisible() { return false; }
void DebugOverlay::SetVisible(bool) {}
void DebugOverlay::Toggle() {}
void DebugOverlay::SetQualityLevelProvider(std::function<int()>) {}
const std::vector<std::string>& DebugOverlay::ShownLines() {
    static const std::vector<std::string> none;
    return none;
}
bool DebugOverlay::ActionButtonRect(std::string_view, math::Rect&) { return false; }
const std::string& DebugOverlay::LastActionError() {
    static const std::string none;
    return none;
}
void DebugOverlay::Shutdown() {}

#else

namespace {

struct Button {
    std::string name;
    math::Rect rect;
};

// Everything the overlay remembers between frames. The default values are the state before
// Install, and Shutdown returns to them by assigning a fresh object.
struct OverlayState {
    bool installed = false;
    bool visible = false;
    bool enabledFromCommandLine = false;
    // The ids from AddHook, in the order Update, Render; they mean something only while
    // `installed` is true.
    std::array<engine::PlayerLoop::HookId, 2> hooks{};
    ImGuiContext* context = nullptr;
    std::unique_ptr<render::ImGuiRenderer> renderer;
    std::function<int()> quality;
    std::vector<std::string> lines;
    std::vector<Button> buttons;
    std::string lastError;
    // The fonts are built for these texts and this size; a change rebuilds them.
    std::vector<std::string> fontTexts;
    float fontSize = 0.0f;
    std::vector<ImWchar> glyphRanges; // the CJK glyphs to bake (ImGui keeps a pointer to them)
    // The key state and touch count of the previous update, against which UpdateToggles detects a
    // new press.
    bool keyDown = false;
    int touches = 0;
    bool hasLastFrame = false;
    std::chrono::steady_clock::time_point lastFrame;
    float frameMs = 0.0f; // smoothed real time between drawn frames
};

OverlayState& O() {
    static OverlayState state;
    return state;
}

std::string FontPath(const char* file) {
    const char* env = std::getenv("GR_FONT_DIR");
    // An empty variable counts as unset. `file` must start with a slash, since none is added
    // between the two parts.
    return std::string(env && *env ? env : "/usr/share/fonts") + file;
}

bool Exists(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

void EnsureContext() {
    OverlayState& o = O();
    if (o.context) return;
    IMGUI_CHECKVERSION();
    o.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
}

// A Latin face with the CJK fallback merged in for exactly the characters the texts use (the action
// names are Chinese), at a size that reads on the screen.
void BuildFonts(float size, const std::vector<std::string>& texts) {
    OverlayState& o = O();
    // Rebuilding the atlas is costly, so it is skipped while size and texts are unchanged.
    // Registering or removing an action changes the texts and triggers a rebuild.
    if (size == o.fontSize && texts == o.fontTexts && o.context && ImGui::GetIO().Fonts->IsBuilt()) return;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    const std::string latin = FontPath("/truetype/dejavu/DejaVuSans.ttf");
    const std::string cjk = FontPath("/truetype/droid/DroidSansFallbackFull.ttf");
    ImFontConfig base;
    base.SizePixels = size;
    if (Exists(latin))
        atlas.AddFontFromFileTTF(latin.c_str(), size, &base, atlas.GetGlyphRangesDefault());
    else
        atlas.AddFontDefault(&base);
    if (Exists(cjk)) {
        ImFontGlyphRangesBuilder builder;
        for (const std::string& t : texts)
            builder.AddText(t.c_str());
        ImVector<ImWchar> ranges;
        builder.BuildRanges(&ranges);
        // `ranges` dies at the end of this block, before Build() reads the glyph ranges, so they
        // are copied into the state, which lives on.
        o.glyphRanges.assign(ranges.begin(), ranges.end());
        ImFontConfig merge;
        // Merging adds the glyphs to the font added just before, which is why the Latin or default
        // face has to come first.
        merge.MergeMode = true;
        atlas.AddFontFromFileTTF(cjk.c_str(), size, &merge, o.glyphRanges.data());
    }
    atlas.Build();
    o.fontSize = size;
    o.fontTexts = texts;
    // A renderer that already exists may hold a texture of the old atlas. On the first build there
    // is none yet, because it is created after the window is drawn.
    if (o.renderer) o.renderer->InvalidateFontTexture();
}

// Toggles on the change from not pressed to pressed, so holding the key or the fingers down does
// not flip the console every frame. Going from 3 to 4 touches toggles; going from 4 to 5 does not.
void UpdateToggles() {
    OverlayState& o = O();
    if (!DebugOverlay::Available()) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // The two keys count as one: pressing the second while the first is held is no new press.
    const bool key = keys && (keys[SDL_SCANCODE_F1] || keys[SDL_SCANCODE_GRAVE]);
    if (key && !o.keyDown) DebugOverlay::Toggle();
    o.keyDown = key;
    const int touches = engine::Input::touchCount();
    if (touches >= DebugOverlay::kToggleTouches && o.touches < DebugOverlay::kToggleTouches)
        DebugOverlay::Toggle();
    o.touches = touches;
}

// Builds one ImGui frame and records its lines and button rectangles, then runs the pressed
// action. It needs a current ImGui context and a positive size, both ensured by RenderOverlay.
void DrawWindow(render::RenderSystem* renderer, int width, int height) {
    OverlayState& o = O();
    char line[128];
    o.lines.clear();
    // The floor keeps the division below finite and gives ImGui a positive time step even when the
    // engine reports zero.
    const float dt = std::max(engine::Time::unscaledDeltaTime(), 1e-4f);
    // The smoothed time is still zero on the first timed frame, so the engine's delta stands in. A
    // value of 20 ms shows as 50 fps.
    const float ms = o.frameMs > 0.0f ? o.frameMs : dt * 1000.0f;
    std::snprintf(line, sizeof(line), "Frame time: %.1f ms (%.0f fps)", static_cast<double>(ms),
                  static_cast<double>(1000.0f / ms));
    o.lines.emplace_back(line);
    std::snprintf(line, sizeof(line), "Draw calls: %d", renderer ? renderer->stats().drawCalls : 0);
    o.lines.emplace_back(line);
    // A missing provider and a negative level both show as a dash.
    if (const int level = o.quality ? o.quality() : -1; level >= 0)
        std::snprintf(line, sizeof(line), "Quality level: %d", level);
    else
        std::snprintf(line, sizeof(line), "Quality level: -");
    o.lines.emplace_back(line);
    const std::vector<std::string> names = DebugConsole::Names();

    // Must run before NewFrame, which needs a finished atlas. The size follows the screen: a
    // height of 960 gives 24 pixels, while 480 would give 12 and is raised to 16.
    BuildFonts(std::max(16.0f, std::round(static_cast<float>(height) / 40.0f)), names);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = dt;
    const math::Vector3 mouse = engine::Input::mousePosition();
    // The engine counts y from the bottom and ImGui from the top: on a height of 960, y = 100
    // becomes 860.
    io.MousePos = ImVec2(mouse.x, static_cast<float>(height) - mouse.y);
    io.MouseDown[0] = engine::Input::GetMouseButton(0);

    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(12.0f, 12.0f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) * 0.75f, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("Debug console", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    for (const std::string& l : o.lines)
        ImGui::TextUnformatted(l.c_str());
    ImGui::Separator();
    o.buttons.clear();
    // Only noted here and run after Render(), so an action that throws cannot leave the ImGui
    // frame half built.
    std::string pressed;
    for (const std::string& name : names) {
        // Tall enough for a thumb on a phone.
        if (ImGui::Button(name.c_str(), ImVec2(-1.0f, 2.2f * ImGui::GetFontSize()))) pressed = name;
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        // Flipped back to the engine's bottom-left origin, where the button's lower edge becomes
        // the minimum: ImGui's 200 to 250 on a height of 960 is stored as 710 to 760.
        o.buttons.push_back({name, math::Rect::MinMaxRect(a.x, static_cast<float>(height) - b.y, b.x,
                                                          static_cast<float>(height) - a.y)});
        // Added after the loop that draws `lines`, so the names are reported by ShownLines without
        // also appearing as plain text.
        o.lines.push_back(name);
    }
    if (!o.lastError.empty()) ImGui::TextWrapped("Error: %s", o.lastError.c_str());
    ImGui::End();
    ImGui::Render();
    if (!pressed.empty()) {
        try {
            // Clearing first means a successful run removes the previous error. A new message
            // appears in the next window built, as this one is already finished.
            o.lastError.clear();
            DebugConsole::Invoke(pressed);
        } catch (const std::exception& e) {
            o.lastError = e.what();
        } catch (...) {
            o.lastError = "unknown error";
        }
    }
}

void RenderOverlay() {
    OverlayState& o = O();
    const auto now = std::chrono::steady_clock::now();
    // Timing runs before the visibility check, so the average is already settled when the console
    // opens. Each frame counts for a tenth: an average of 20 ms followed by a 30 ms frame gives
    // 21.
    if (o.hasLastFrame) {
        const float ms = std::chrono::duration<float, std::milli>(now - o.lastFrame).count();
        o.frameMs = o.frameMs > 0.0f ? o.frameMs * 0.9f + ms * 0.1f : ms;
    }
    o.lastFrame = now;
    o.hasLastFrame = true;
    if (!o.visible || !DebugOverlay::Available()) return;
    EnsureContext();
    render::RenderSystem* renderer = render::RenderSystem::current();
    // Null for any other backend; the window is then sized from engine::Screen and built but not
    // drawn.
    auto* gl = renderer ? dynamic_cast<render::GlBackend*>(&renderer->backend()) : nullptr;
    const int width = gl ? gl->screenWidth() : engine::Screen::width();
    const int height = gl ? gl->screenHeight() : engine::Screen::height();
    if (width <= 0 || height <= 0) return;
    DrawWindow(renderer, width, height);
    if (gl) {
        if (!o.renderer) o.renderer = std::make_unique<render::ImGuiRenderer>();
        o.renderer->Render(*ImGui::GetDrawData(), gl->screenFramebuffer(), width, height);
    }
}

} // namespace

bool DebugOverlay::Available() {
    return AvailableFor(IsPlayerBuild(), IsDevelopmentBuild(), O().enabledFromCommandLine);
}
void DebugOverlay::EnableFromCommandLine() { O().enabledFromCommandLine = true; }

void DebugOverlay::Install() {
    OverlayState& o = O();
    // A second Install would overwrite the stored ids and leave the first pair of hooks impossible
    // to remove.
    if (o.installed) return;
    using engine::PlayerLoop;
    o.hooks[0] = PlayerLoop::AddHook(PlayerLoop::Phase::Update, &UpdateToggles, kUpdateHookOrder);
    o.hooks[1] = PlayerLoop::AddHook(PlayerLoop::Phase::Render, &RenderOverlay, kRenderHookOrder);
    o.installed = true;
}

void DebugOverlay::Uninstall() {
    OverlayState& o = O();
    if (!o.installed) return;
    for (auto id : o.hooks)
        engine::PlayerLoop::RemoveHook(id);
    o.installed = false;
}

bool DebugOverlay::IsVisible() { return O().visible; }
// Hiding works everywhere; a request to show is stored as false where the console is unavailable.
void DebugOverlay::SetVisible(bool visible) { O().visible = visible && Available(); }
void DebugOverlay::Toggle() { SetVisible(!O().visible); }
void DebugOverlay::SetQualityLevelProvider(std::function<int()> provider) {
    O().quality = std::move(provider);
}
const std::vector<std::string>& DebugOverlay::ShownLines() { return O().lines; }

bool DebugOverlay::ActionButtonRect(std::string_view name, math::Rect& rect) {
    for (const Button& b : O().buttons)
        if (b.name == name) {
            rect = b.rect;
            return true;
        }
    return false;
}

const std::string& DebugOverlay::LastActionError() { return O().lastError; }

void DebugOverlay::Shutdown() {
    // Comes first because it needs the hook ids that the assignment below wipes.
    Uninstall();
    OverlayState& o = O();
    o.renderer.reset();
    if (o.context) ImGui::DestroyContext(o.context);
    const bool enabled = o.enabledFromCommandLine;
    o = OverlayState{};
    // Only the command-line switch survives, so a later Install can still offer the console.
    o.enabledFromCommandLine = enabled;
}

#endif

} // namespace sdk
