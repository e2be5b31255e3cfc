#pragma once

#include "platform/task/detail/IntrusiveList.h"

namespace task::detail {

// An awaiter parked in one of the scheduler's per-timing lists. It lives in the suspended frame;
// destroying the frame takes it out of the list.
class WaitNode : public ListNode {
public:
    // Called once per run of the node's timing. True: the scheduler takes the node out of its list
    // and resumes `handle`. Must not throw (awaiters keep their own errors for await_resume).
    virtual bool Poll() noexcept = 0;

protected:
    WaitNode() noexcept = default;
    ~WaitNode() = default;
};

} // namespace task::detail
