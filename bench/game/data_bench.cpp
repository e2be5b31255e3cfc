// Saving the player's record: the whole path a save takes on the frame thread (JSON text, the XOR
// with the device key, the atomic replacement with its flush to disk), and the encoding alone.
// A "full" record has every field set and a best distance for each of 200 levels. Reports the
// file's size and the heap allocations per save.

#include "bench/common/MeasureAllocations.h"
#include "game/data/SaveFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kLevels = 200;

Game::PersistenceData FullRecord() {
    Game::PersistenceData d;
    d.dataVersion = 1;
    d.variantVersion = 3;
    d.variantName = "LogicA";
    d.totalGameTime = 987654;
    d.gameLaunchTimes = 4321;
    d.firstLaunchGameUtcTimestamp = 1703379600;
    d.lastLeaveGameUtcTime = 1766543210;
    d.qualityLevel = 1;
    d.powerLevel = 60;
    d.boostLevel = 55;
    d.goldLevel = 48;
    d.coinNum = 123456789;
    d.PlayerCurrentLevel = kLevels - 1;
    d.Level = kLevels - 1;
    d.IsFirstRace = false;
    for (int level = 0; level < kLevels; ++level)
        d.HighestScore[level] = 100 + level * 37;
    d.TotalRoundNum = 5000;
    return d;
}

const std::vector<std::uint8_t> kKey = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                                        'b', 'c', 'd', 'e', 'f', '0', '1', '2', '3', '4', '5',
                                        '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

void BM_SaveEncodeFullRecord(benchmark::State& state) {
    const Game::PersistenceData record = FullRecord();
    std::size_t bytes = 0;
    bench::MeasureAllocations(state, "allocs_per_save", [&] {
        auto encoded = Game::SaveFile::Encode(record, kKey);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    });
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncodeFullRecord)->Unit(benchmark::kMicrosecond);

// Includes fsync of the file and of its folder: the figure depends on the disk under the data
// folder (here the system's temporary folder).
void BM_SaveWriteFullRecord(benchmark::State& state) {
    const Game::PersistenceData record = FullRecord();
    const auto folder = std::filesystem::temp_directory_path() / "gearrush-bench-save";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "save.dat").string();
    bench::MeasureAllocations(state, "allocs_per_save", [&] { Game::SaveFile::Write(path, record, kKey); });
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWriteFullRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
    const auto bytes = Game::SaveFile::Encode(FullRecord(), kKey);
    bench::MeasureAllocations(state, "allocs_per_load", [&] {
        auto parsed = Game::SaveFile::Decode(bytes, kKey);
        benchmark::DoNotOptimize(parsed.record.coinNum);
    });
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
