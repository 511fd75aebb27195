// A small fork-join loop for work that splits into independent items (frames): the items are
// handed out one at a time to a few threads, the caller's among them.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Runs Body(Index, Worker) for every Index in 0 .. Count - 1 on up to Threads threads; Worker
// (0 .. Threads - 1) names the thread, for state kept per thread. Once an item raises, items
// after it are skipped; the exception of the lowest item that raised is passed on, so the
// outcome does not depend on how the threads were scheduled. Threads <= 1 runs the items in
// order on the caller's thread.
template <class TBody>
void ParallelFor(int Count, int Threads, TBody &&Body)
{
    Threads = std::clamp(Threads, 1, std::max(Count, 1));
    if (Threads == 1) {
        for (int I = 0; I < Count; ++I)
            Body(I, 0);
        return;
    }
    std::atomic<int> Next = 0;
    std::atomic<int> FirstFailed = Count;
    std::mutex Lock;
    std::exception_ptr Failure;
    const auto Work = [&](int Worker) {
        for (int I = Next++; I < Count && I < FirstFailed.load(); I = Next++) {
            try {
                Body(I, Worker);
            } catch (...) {
                std::lock_guard Guard(Lock);
                if (I < FirstFailed.load()) {
                    FirstFailed = I;
                    Failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> Pool;
    Pool.reserve(size_t(Threads - 1));
    try {
        for (int W = 1; W < Threads; ++W)
            Pool.emplace_back(Work, W);
    } catch (...) {
        // No thread to be had: what the started ones leave, the caller does.
    }
    Work(0);
    for (std::thread &T : Pool)
        T.join();
    if (Failure)
        std::rethrow_exception(Failure);
}
