/*
 * Lets the visitor fill a ranged number through its plain Field overload, then judges the result;
 * the float and int versions share one template.
 */
#include "platform/engine/FieldVisitor.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

template <class T>
void CheckRange(FieldVisitor& visitor, std::string_view name, T& value, const FieldRange& range) {
    const T before = value;
    // The visitor may leave the value alone; an old value that is out of range is then refused
    // too.
    visitor.Field(name, value);
    // NaN fails the comparisons in Contains, so even a range without bounds refuses it.
    if (range.Contains(static_cast<double>(value))) return;
    const T bad = value;
    value = before;
    throw std::invalid_argument("\"" + std::string(name) + "\" must be " + range.Describe() + ", got " +
                                Number(static_cast<double>(bad)));
}

} // namespace

std::string FieldRange::Describe() const {
    if (max >= kUnbounded) return (minExcluded ? "above " : "at least ") + Number(min);
    if (min <= -kUnbounded) return "at most " + Number(max);
    // Min 0 excluded with max 2 gives "above 0 and at most 2".
    return (minExcluded ? "above " + Number(min) + " and at most " : "from " + Number(min) + " to ") +
           Number(max);
}

void FieldVisitor::Field(std::string_view name, float& value, const FieldRange& range) {
    CheckRange(*this, name, value, range);
}

void FieldVisitor::Field(std::string_view name, int& value, const FieldRange& range) {
    CheckRange(*this, name, value, range);
}

} // namespace engine
