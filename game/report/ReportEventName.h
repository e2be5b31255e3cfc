/*
 * Holds the event names as compile-time text that ReportEventSystem passes to
 * EventWriter::StartWrite, and which FlushEvent hands unchanged to both SDKs.
 */
#pragma once

namespace Game::Report {

// The analytics event names, as the services know them.
struct ReportEventName {
    // The compiler catches a misspelt constant but not a changed text, which would simply arrive
    // as a different event. The prefixes differ between entries, so a name cannot be built from a
    // common one.
    static constexpr const char* Register = "vdx_pub_progress_res";
    static constexpr const char* StartLoadingTime = "tlwk_Progress_StartLoading";
    static constexpr const char* LevelLoadingTime = "vdx_pub_progress_levelloading";
    static constexpr const char* PlayInterstitialAd = "vdx_pub_ad_inter";
    static constexpr const char* CloseInterstitialAd = "vdx_pub__ad_WebAdClose";
    static constexpr const char* CloseRewardAd = "vdx_pub_ad_reward";
    static constexpr const char* RaceStart = "vdx_pub_progress_start";
    static constexpr const char* RaceResult = "vdx_pub_progress_result";
    static constexpr const char* FinishEvaluation = "vdx_pub_progress_finish";
    static constexpr const char* ShiftOperation = "vdx_pri_progress_operation";
    static constexpr const char* N2OOperation = "vdx_pri_progress_n2o";
    static constexpr const char* GuideStart = "vdx_pub_progress_guidestart";
    static constexpr const char* GuideEnd = "vdx_pub_progress_guideend";
    static constexpr const char* Upgrade = "vdx_pri_progress_upgrade";
};

} // namespace Game::Report
