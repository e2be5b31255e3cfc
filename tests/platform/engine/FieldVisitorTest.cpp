/*
 * Checks that a number outside a field's range is refused with std::invalid_argument and that the
 * field then holds its earlier value. Record::Visit offers each field with its range to a visitor,
 * and WriteNumber plays the loader that supplies the number. The tests see the outcome from
 * outside: the new value in the record, or an exception and the old value.
 */
#include "platform/engine/FieldVisitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using engine::FieldRange;

// Writes one number into every number field, as a loader reading a file would.
class WriteNumber final : public engine::FieldVisitor {
public:
    explicit WriteNumber(double v) : value(v) {}
    using FieldVisitor::Field;
    // NaN and infinity survive the cast to float, so the range check gets to see them.
    void Field(std::string_view, float& v) override { v = static_cast<float>(value); }
    // Only whole numbers an int holds: anything else would be an undefined cast.
    void Field(std::string_view, int& v) override {
        // 0.25 fails the trunc test, NaN never equals itself, and infinity passes trunc but fails
        // the 1e9 limit, which is below the largest 32-bit int. In those cases the field keeps its
        // value.
        if (std::trunc(value) == value && std::fabs(value) < 1e9) v = static_cast<int>(value);
    }
    double value;
};

struct Record {
    // No case in the table uses 0.5, so finding it after a refusal means the old value is really
    // there.
    float length = 0.5f;
    int count = 3;
    FieldRange lengthRange;
    FieldRange countRange;
    void Visit(engine::FieldVisitor& v) {
        v.Field("length", length, lengthRange);
        v.Field("count", count, countRange);
    }
};

// Tries `value` in the float field under `range`.
TEST(FieldVisitorRange, AcceptsInRangeAndRefusesTheRestNamingTheField) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Above excludes its bound, while AtLeast and Between include theirs: 0 fails Above(0) but
    // passes AtLeast(0), and 2 passes Between(0, 2). A range with no bounds still refuses values
    // that are not finite.
    const struct {
        FieldRange range;
        double value;
        bool accepted;
        const char* says; // part of the message when refused
    } cases[] = {
        {FieldRange::Above(0), 0.25, true, ""},
        {FieldRange::Above(0), 0.0, false, "must be above 0, got 0"},
        {FieldRange::Above(0), -1.0, false, "must be above 0, got -1"},
        {FieldRange::Above(0), nan, false, "got nan"},
        {FieldRange::Above(0), inf, false, "got inf"},
        {FieldRange::AtLeast(0), 0.0, true, ""},
        {FieldRange::AtLeast(0), -0.5, false, "must be at least 0, got -0.5"},
        {FieldRange::Between(0, 2), 2.0, true, ""},
        {FieldRange::Between(0, 2), 3.0, false, "must be from 0 to 2, got 3"},
        {FieldRange{}, -1e30, true, ""},
        {FieldRange{}, -inf, false, "got -inf"},
    };
    for (const auto& c : cases) {
        Record record;
        record.lengthRange = c.range;
        // The same number is offered to count as well. Without bounds there, a refusal can come
        // only from length.
        record.countRange = FieldRange{};
        WriteNumber writer(c.value);
        if (c.accepted) {
            record.Visit(writer);
            EXPECT_FLOAT_EQ(record.length, static_cast<float>(c.value)) << c.value;
            continue;
        }
        try {
            record.Visit(writer);
            ADD_FAILURE() << "accepted " << c.value << " for " << c.range.Describe();
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("\"length\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
        // Nothing bad is left behind.
        EXPECT_FLOAT_EQ(record.length, 0.5f) << c.value;
    }
}

TEST(FieldVisitorRange, IntegerFieldsAreCheckedToo) {
    Record record;
    record.countRange = FieldRange::Between(0, 2);
    WriteNumber writer(2);
    record.Visit(writer);
    EXPECT_EQ(record.count, 2);
    writer.value = 5;
    EXPECT_THROW(record.Visit(writer), std::invalid_argument);
    // The 2 from the first visit stays, neither the refused 5 nor the initial 3.
    EXPECT_EQ(record.count, 2);
}

// A visitor that writes nothing (cloning, remapping) sees no check fail for a value already valid.
TEST(FieldVisitorRange, VisitorsThatWriteNothingPassThrough) {
    Record record;
    record.lengthRange = FieldRange::Above(0);
    // The base visitor leaves fields as they are, and 0.5 already satisfies Above(0).
    engine::FieldVisitor idle;
    EXPECT_NO_THROW(record.Visit(idle));
    EXPECT_FLOAT_EQ(record.length, 0.5f);
}

} // namespace
