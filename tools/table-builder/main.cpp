// Builds the upgrade tables' .bytes files from their CSV sources.
//
//   table-builder [--sources DIR] [--out DIR] [--check]
//
// Reads DIR/<name>.csv for every table (default tools/tables) and writes <out>/<name>.bytes
// (default assets/Game/Table). --check writes nothing and fails when a .bytes file differs from
// what its source gives (the tests run it so, so the two never drift apart). Exit 1 on any fault,
// with the file, line and what is wrong.

#include "app/OptionParser.h"
#include "tools/table-builder/TableBuilder.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    std::string sources = "tools/tables";
    std::string out = "assets/Game/Table";
    bool check = false;
    app::OptionParser parser("table-builder");
    parser.Text("--sources", sources, "DIR", "folder of the CSV sources (default tools/tables)")
        .Text("--out", out, "DIR", "folder of the .bytes files (default assets/Game/Table)")
        .Flag("--check", check, "compare instead of writing; fail when a file differs");
    switch (parser.Parse(argc, argv)) {
    case app::OptionParser::Result::Ok:
        break;
    case app::OptionParser::Result::Help:
        std::fputs(parser.Usage().c_str(), stdout);
        return 0;
    case app::OptionParser::Result::Error:
        std::fprintf(stderr, "%s\n%s", parser.error().c_str(), parser.Usage().c_str());
        return 2;
    }

    int faults = 0;
    for (const std::string& name : tools::TableNames()) {
        const std::string source = sources + "/" + name + ".csv";
        const std::string target = out + "/" + name + ".bytes";
        std::string csv;
        if (!ReadFile(source, csv)) {
            std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
            ++faults;
            continue;
        }
        try {
            const auto bytes = tools::BuildTable(name, csv, source);
            const std::string built(bytes.begin(), bytes.end());
            if (check) {
                std::string existing;
                if (!ReadFile(target, existing) || existing != built) {
                    std::fprintf(stderr, "%s: differs from %s; run table-builder\n", target.c_str(),
                                 source.c_str());
                    ++faults;
                }
                continue;
            }
            std::ofstream file(target, std::ios::binary | std::ios::trunc);
            file << built;
            if (!file.flush()) {
                std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
                ++faults;
                continue;
            }
            std::printf("%s: %zu bytes from %s\n", target.c_str(), bytes.size(), source.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}
