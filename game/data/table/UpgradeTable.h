#pragma once

#include "platform/engine/FieldVisitor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Table {

// The byte layout of one row: its fields in Visit order, int32 and float32, little-endian, packed.
// Rows list their fields once (Visit); this walks the list to size, read and write a row, so the
// game's parser and the table builder cannot disagree on the layout.
class RowLayout {
public:
    template <class Row>
    static std::size_t Size() {
        Row row{};
        Sizer sizer;
        row.Visit(sizer);
        return sizer.size;
    }
    template <class Row>
    static std::vector<std::string> Columns() {
        Row row{};
        Namer namer;
        row.Visit(namer);
        return namer.names;
    }
    template <class Row>
    static void Read(Row& row, const std::uint8_t* bytes) {
        Reader reader(bytes);
        row.Visit(reader);
    }
    template <class Row>
    static void Write(Row& row, std::vector<std::uint8_t>& out) {
        Writer writer(out);
        row.Visit(writer);
    }

    static std::uint32_t ReadU32(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }
    static void WriteU32(std::uint32_t v, std::vector<std::uint8_t>& out) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

private:
    struct Sizer final : engine::FieldVisitor {
        std::size_t size = 0;
        void Field(std::string_view, int&) override { size += 4; }
        void Field(std::string_view, float&) override { size += 4; }
    };
    struct Namer final : engine::FieldVisitor {
        std::vector<std::string> names;
        void Field(std::string_view name, int&) override { names.emplace_back(name); }
        void Field(std::string_view name, float&) override { names.emplace_back(name); }
    };
    struct Reader final : engine::FieldVisitor {
        const std::uint8_t* at;
        explicit Reader(const std::uint8_t* p) : at(p) {}
        void Field(std::string_view, int& v) override {
            v = static_cast<int>(ReadU32(at));
            at += 4;
        }
        void Field(std::string_view, float& v) override {
            const std::uint32_t bits = ReadU32(at);
            std::memcpy(&v, &bits, sizeof v);
            at += 4;
        }
    };
    struct Writer final : engine::FieldVisitor {
        std::vector<std::uint8_t>& out;
        explicit Writer(std::vector<std::uint8_t>& o) : out(o) {}
        void Field(std::string_view, int& v) override { WriteU32(static_cast<std::uint32_t>(v), out); }
        void Field(std::string_view, float& v) override {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof v);
            WriteU32(bits, out);
        }
    };
};

// What the three upgrade tables share: the rows of the last parse in file order (`values`), the
// rows by id (`valueDic`), parsing and the checked look-up. `Row` names its table (kTableName, e.g.
// "PowerUpgrade") and lists its fields, Id first.
//
// Parse failures name the table: a negative row count, a file shorter than its rows, two rows with
// one id. A failed parse leaves the previous contents in place.
template <class Row>
class UpgradeTable {
public:
    static inline std::vector<Row> values;
    static inline std::map<int, Row> valueDic;

    static std::size_t RowSize() { return RowLayout::Size<Row>(); }

    static void Parse(std::span<const std::uint8_t> bytes) {
        const std::string table = Row::kTableName;
        if (bytes.size() < 4)
            throw std::runtime_error(table + " table: " + std::to_string(bytes.size()) +
                                     " bytes, too short for the row count");
        const auto count = static_cast<std::int32_t>(RowLayout::ReadU32(bytes.data()));
        if (count < 0)
            throw std::runtime_error(table + " table: negative row count " + std::to_string(count));
        const std::size_t rowSize = RowSize();
        const std::size_t needed = 4 + static_cast<std::size_t>(count) * rowSize;
        if (bytes.size() < needed)
            throw std::runtime_error(table + " table: " + std::to_string(count) + " rows need " +
                                     std::to_string(needed) + " bytes, the file has " +
                                     std::to_string(bytes.size()));
        std::vector<Row> rows(static_cast<std::size_t>(count));
        std::map<int, Row> byId;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            RowLayout::Read(rows[i], bytes.data() + 4 + i * rowSize);
            if (!byId.emplace(rows[i].Id(), rows[i]).second)
                throw std::runtime_error(table + " table: row " + std::to_string(i) + " repeats id " +
                                         std::to_string(rows[i].Id()));
        }
        values = std::move(rows);
        valueDic = std::move(byId);
    }

    static const Row& GetValueOrThrErr(int id) {
        const auto it = valueDic.find(id);
        if (it == valueDic.end())
            throw std::runtime_error(std::string(Row::kTableName) + "表没有id " + std::to_string(id) +
                                     ",请检查");
        return it->second;
    }

    // The level an upgrade setter stores for `level`: the row id itself when the table has it,
    // else the highest id below it, else the lowest id (ids may have gaps). `level` unchanged when
    // the table is empty.
    static int ClampToRows(int level) {
        if (valueDic.empty()) return level;
        auto it = valueDic.upper_bound(level);
        if (it == valueDic.begin()) return it->first;
        return std::prev(it)->first;
    }

    // For our own tables (the builder and the validator): "" when the ids run 1, 2, 3, ... in file
    // order, else what breaks the run. The game itself reads any ids.
    static std::string IdRunError() {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i].Id() != static_cast<int>(i) + 1)
                return std::string(Row::kTableName) + " table: row " + std::to_string(i + 1) + " has id " +
                       std::to_string(values[i].Id()) + ", expected " + std::to_string(i + 1) +
                       " (ids run 1, 2, 3, ... without gaps)";
        }
        return {};
    }

    static void Clear() {
        values.clear();
        valueDic.clear();
    }
};

} // namespace Table
