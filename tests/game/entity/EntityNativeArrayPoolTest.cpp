/*
 * Checks who disposes borrowed arrays and when. A pool hands out zeroed arrays, takes them back
 * one by one or all together, and leaves alone what it did not lend. The last tests go through an
 * entity, which offers the same borrowing to its own code.
 */
#include "EntityTestSupport.h"

#include "game/entity/EntityNativeArrayPool.h"
#include "platform/math/Vector3.h"

namespace entity_test {
namespace {

using Game::Entity::EntityNativeArrayPool;
using Game::Entity::NativeArray;

TEST(EntityNativeArrayPoolTest, ArraysAreZeroFilledAndNeverReused) {
    EntityNativeArrayPool pool;
    NativeArray<math::Vector3> first = pool.Get<math::Vector3>(3);
    ASSERT_TRUE(first.IsCreated());
    EXPECT_EQ(first.Length(), 3);
    for (const math::Vector3& v : first)
        EXPECT_EQ(v, math::Vector3::zero);
    // Without this write a reused buffer would still read as zero and the check on second would
    // prove nothing.
    first[1] = math::Vector3(1.0f, 2.0f, 3.0f);
    pool.Release(first);
    NativeArray<math::Vector3> second = pool.Get<math::Vector3>(3);
    EXPECT_EQ(second[1], math::Vector3::zero);
    EXPECT_FALSE(first == second);
}

TEST(EntityNativeArrayPoolTest, ReleaseDisposesOnceAndIgnoresWhatIsNotAllocated) {
    EntityNativeArrayPool pool;
    NativeArray<math::Vector3> array = pool.Get<math::Vector3>(2);
    // Copying the handle does not copy the elements; both names refer to one allocation.
    NativeArray<math::Vector3> copy = array;
    pool.Release(array);
    EXPECT_FALSE(array.IsCreated());
    EXPECT_FALSE(copy.IsCreated()); // every handle sees the disposal
    EXPECT_EQ(pool.CountOf<math::Vector3>(), 0);
    EXPECT_NO_THROW(pool.Release(copy));
    NativeArray<math::Vector3> never;
    // A handle that was never given an array is ignored as well.
    EXPECT_NO_THROW(pool.Release(never));
    // An element type that was never borrowed here.
    NativeArray<float> foreign(4);
    pool.Release(foreign);
    EXPECT_TRUE(foreign.IsCreated());
}

TEST(EntityNativeArrayPoolTest, ReleaseAllDisposesWhatTheBorrowersKept) {
    EntityNativeArrayPool pool;
    NativeArray<math::Vector3> a = pool.Get<math::Vector3>(5);
    NativeArray<math::Vector3> b = pool.Get<math::Vector3>(1);
    NativeArray<int> c = pool.Get<int>(8);
    a.Dispose(); // the borrower disposed it itself: ReleaseAll skips it
    // One call covers each element type in use, here both vectors and ints.
    pool.ReleaseAll();
    EXPECT_FALSE(b.IsCreated());
    EXPECT_FALSE(c.IsCreated());
    EXPECT_EQ(pool.CountOf<math::Vector3>(), 0);
    EXPECT_EQ(pool.CountOf<int>(), 0);
}

TEST(EntityNativeArrayPoolTest, DisposingTwiceThroughTheArrayItselfIsAnError) {
    NativeArray<math::Vector3> array(1);
    array.Dispose();
    // The array itself is strict where the pool is lenient, so Release has to recognise a disposed
    // array before it disposes.
    EXPECT_THROW(array.Dispose(), std::logic_error);
}

class EntityNativeArrayTest : public EntityFixture {};

TEST_F(EntityNativeArrayTest, TheEntityLendsAndTakesBackArrays) {
    NativeArray<math::Vector3> kept = entity->GetNativeArray<math::Vector3>(6);
    NativeArray<math::Vector3> released = entity->GetNativeArray<math::Vector3>(6);
    // Just this array is given back; kept stays usable until the entity releases everything.
    entity->ReleaseNativeArray(released);
    EXPECT_FALSE(released.IsCreated());
    EXPECT_NO_THROW(entity->ReleaseNativeArray(released));
    EXPECT_TRUE(kept.IsCreated());
    entity->ReleaseAllNativeArray();
    EXPECT_FALSE(kept.IsCreated());
}

TEST_F(EntityNativeArrayTest, ReleasingOnAnEntityThatNeverLentDoesNothing) {
    // The array was created outside the entity, so releasing it there must not dispose it.
    NativeArray<math::Vector3> foreign(2);
    entity->ReleaseNativeArray(foreign);
    EXPECT_TRUE(foreign.IsCreated());
}

} // namespace
} // namespace entity_test
