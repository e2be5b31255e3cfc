/*
 * Turns CSV text into the binary table the game reads, stopping at the first fault by throwing.
 * BuildTable picks the row type from the table name, and Build walks the text line by line,
 * splitting each into cells that a CellReader feeds to the row's own Visit. The header check must
 * come first, because cells are matched to fields purely by position. The finished bytes go
 * through the row type's static table as a read-back test, and that shared state is cleared before
 * a successful return.
 */
#include "tools/table-builder/TableBuilder.h"

#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/data/table/UpgradeTables.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tools {
namespace {

[[noreturn]] void Fail(std::string_view source, std::size_t line, const std::string& what) {
    throw std::runtime_error(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

// Commas always separate, quotes have no special meaning, and n commas give n + 1 cells: "1, 20,,"
// gives "1", "20", "" and "". The cells are views into the line, so the CSV text must outlive
// them.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        std::string_view cell =
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t'))
            cell.remove_prefix(1);
        while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t'))
            cell.remove_suffix(1);
        cells.push_back(cell);
        if (comma == std::string_view::npos) return cells;
        start = comma + 1;
    }
}

// Fills a row's fields, in its Visit order, from the cells of one line.
class CellReader final : public engine::FieldVisitor {
public:
    // Keeps a reference to the cells, so the vector must outlive the reader.
    CellReader(const std::vector<std::string_view>& cells, std::string_view source, std::size_t line)
        : cells_(cells), source_(source), line_(line) {}

    void Field(std::string_view name, int& value) override {
        const std::string_view cell = Next();
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        // from_chars stops at the first character it can't use, so "12x" reads as 12 with end on
        // the x; comparing end with the cell's end rejects it. An out-of-range number sets ec.
        if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size())
            Fail(source_, line_, std::string(name) + ": \"" + std::string(cell) + "\" is not a whole number");
    }
    void Field(std::string_view name, float& value) override {
        const std::string_view cell = Next();
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        // from_chars also accepts "inf" and "nan", which isfinite turns away.
        if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value))
            Fail(source_, line_, std::string(name) + ": \"" + std::string(cell) + "\" is not a number");
    }

private:
    // Has no bounds check: it relies on Build having matched the cell count to the columns, and on
    // Visit asking for no more fields than that.
    std::string_view Next() { return cells_[index_++]; }
    const std::vector<std::string_view>& cells_;
    std::string_view source_;
    std::size_t line_;
    std::size_t index_ = 0;
};

template <class Row>
std::vector<std::uint8_t> Build(std::string_view csv, std::string_view source) {
    const std::vector<std::string> columns = Table::RowLayout::Columns<Row>();
    std::vector<Row> rows;
    std::vector<std::size_t> rowLines;
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= csv.size()) {
        std::size_t end = csv.find('\n', start);
        if (end == std::string_view::npos) end = csv.size();
        std::string_view line = csv.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test comes first, so front() is never called on an empty line. A '#' after
        // leading spaces doesn't make a comment.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
        const auto cells = SplitCells(line);
        if (!headerSeen) {
            std::string expected;
            for (const auto& c : columns)
                expected += (expected.empty() ? "" : ",") + c;
            if (cells.size() != columns.size() ||
                !std::equal(cells.begin(), cells.end(), columns.begin(),
                            [](std::string_view a, const std::string& b) { return a == b; }))
                Fail(source, lineNumber, "the header must be " + expected);
            headerSeen = true;
            continue;
        }
        if (cells.size() != columns.size())
            Fail(source, lineNumber,
                 std::to_string(cells.size()) + " cells, the table has " + std::to_string(columns.size()) +
                     " columns");
        Row row{};
        CellReader reader(cells, source, lineNumber);
        row.Visit(reader);
        // Ids follow position: after two rows, 3 is due.
        const int expectedId = static_cast<int>(rows.size()) + 1;
        if (row.Id() != expectedId) {
            // Only chooses the clearer message, as both paths fail. With rows 1 and 2 read,
            // another 2 names the line it repeats, while 5 is reported as out of sequence.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].Id() == row.Id())
                    Fail(source, lineNumber,
                         "id " + std::to_string(row.Id()) + " repeats line " + std::to_string(rowLines[i]));
            }
            Fail(source, lineNumber,
                 "id " + std::to_string(row.Id()) + " where " + std::to_string(expectedId) +
                     " is due (ids run 1, 2, 3, ... without gaps)");
        }
        rows.push_back(row);
        rowLines.push_back(lineNumber);
    }
    if (!headerSeen) Fail(source, lineNumber, "no header line");
    if (rows.empty()) Fail(source, lineNumber, "no rows");

    std::vector<std::uint8_t> bytes;
    // The row count goes first, then the rows in id order.
    Table::RowLayout::WriteU32(static_cast<std::uint32_t>(rows.size()), bytes);
    for (Row& row : rows)
        Table::RowLayout::Write(row, bytes);
    // What the game will read: parse it back with the game's parser.
    Row::Parse(bytes);
    // Row::values now holds what Parse read from the bytes; its size must match the rows written
    // and its ids must pass the game's own check.
    if (Row::values.size() != rows.size() || !Row::IdRunError().empty())
        Fail(source, lineNumber, "the written table does not read back");
    Row::Clear();
    return bytes;
}

} // namespace

std::vector<std::string> TableNames() {
    return {std::begin(Table::UpgradeTables::Names), std::end(Table::UpgradeTables::Names)};
}

std::vector<std::uint8_t> BuildTable(std::string_view tableName, std::string_view csv,
                                     std::string_view source) {
    // Each row type needs its own branch here; a name without one reaches the throw below, whose
    // message has no line number.
    if (tableName == Table::PowerUpgradeTable::kTableName)
        return Build<Table::PowerUpgradeTable>(csv, source);
    if (tableName == Table::BoostUpgradeTable::kTableName)
        return Build<Table::BoostUpgradeTable>(csv, source);
    if (tableName == Table::GoldUpgradeTable::kTableName) return Build<Table::GoldUpgradeTable>(csv, source);
    throw std::runtime_error(std::string(source) + ": no table is called " + std::string(tableName));
}

} // namespace tools
