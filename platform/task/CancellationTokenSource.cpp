/*
 * Allocates the flag that a source shares with its tokens, and turns a set flag into an exception.
 */
#include "platform/task/CancellationTokenSource.h"

#include "platform/task/OperationCanceledException.h"

namespace task {

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<CancellationToken::State>()) {}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

} // namespace task
