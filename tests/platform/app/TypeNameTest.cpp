/*
 * Checks the readable names fw::TypeName builds for a type given as template argument, in a full
 * and a short form. Table rows pair both computed names with the expected text, and a loop
 * compares them.
 */
#include "platform/app/TypeName.h"

#include <gtest/gtest.h>

#include <vector>

namespace Outer::Inner {
struct Holder {
    struct Nested {};
};
template <class T>
struct Box {};
} // namespace Outer::Inner

namespace {

TEST(TypeNameTest, FullAndShortNames) {
    using namespace Outer::Inner;
    struct Case {
        std::string full;
        std::string shortName;
        std::string expectedFull;
        std::string expectedShort;
    };
    // The short form drops enclosing classes as well as namespaces: Outer::Inner::Holder::Nested
    // becomes Nested, not Holder::Nested.
    const std::vector<Case> cases = {
        {fw::TypeName::Full<Holder>(), fw::TypeName::Short<Holder>(), "Outer::Inner::Holder", "Holder"},
        {fw::TypeName::Full<Holder::Nested>(), fw::TypeName::Short<Holder::Nested>(),
         "Outer::Inner::Holder::Nested", "Nested"},
        // Namespaces inside template arguments are kept.
        {fw::TypeName::Full<Box<Holder>>(), fw::TypeName::Short<Box<Holder>>(),
         "Outer::Inner::Box<Outer::Inner::Holder>", "Box<Outer::Inner::Holder>"},
        {fw::TypeName::Full<int>(), fw::TypeName::Short<int>(), "int", "int"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.full, c.expectedFull);
        EXPECT_EQ(c.shortName, c.expectedShort);
    }
}

} // namespace
