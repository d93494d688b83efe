#include "tests/common/CrashLoop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace lhtest {
namespace {

int WaitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The child never returns into the framework: _exit skips the parent's atexit handlers and buffers.
[[noreturn]] void RunChild(const std::function<int()>& body) {
    int code = 3;
    try {
        code = body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crash-loop child failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "crash-loop child failed\n");
    }
    std::fflush(stderr);
    ::_exit(code);
}

// The whole number in environment variable `name`, or nothing when it is not set.
std::optional<std::uint64_t> NumberFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end)
        throw std::invalid_argument(std::string(name) + "=\"" + text + "\" is not a whole number");
    return value;
}

}  // namespace

CrashLoopOptions WithEnvironment(CrashLoopOptions options) {
    if (const auto kills = NumberFromEnvironment("LANEHOLD_CRASH_KILLS")) {
        if (*kills == 0 || *kills > 100'000'000)
            throw std::invalid_argument("LANEHOLD_CRASH_KILLS must be from 1 to 100000000");
        // A longer run gets the time it needs: the budget is per kill, as for the default.
        if (*kills > static_cast<std::uint64_t>(options.kills))
            options.budget = options.budget * static_cast<std::int64_t>(*kills) / std::max(options.kills, 1);
        options.kills = static_cast<int>(*kills);
    }
    if (const auto seed = NumberFromEnvironment("LANEHOLD_CRASH_SEED")) options.seed = *seed;
    return options;
}

void CrashLoop::Progress::Acknowledge() {
    // A plain store into shared memory; the parent reads it only after the child is dead.
    *counter_ = *counter_ + 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

CrashLoopReport CrashLoop::Run(const CrashLoopOptions& asked, const ChildWork& work, const Check& check) {
    const CrashLoopOptions options = WithEnvironment(asked);
    void* shared =
        ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("crash loop: cannot map shared memory");
    auto* counter = static_cast<volatile std::uint64_t*>(shared);

    std::mt19937_64 random(options.seed);
    std::uniform_int_distribution<std::int64_t> delay(options.minDelay.count(), options.maxDelay.count());
    const auto deadline = std::chrono::steady_clock::now() + options.budget;
    CrashLoopReport report;
    report.seed = options.seed;
    for (int round = 0; round < options.kills; ++round) {
        if (std::chrono::steady_clock::now() > deadline || ::testing::Test::HasFailure()) break;
        *counter = 0;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) {
            ::munmap(shared, sizeof(std::uint64_t));
            throw std::runtime_error("crash loop: fork failed");
        }
        if (child == 0) {
            RunChild([&] {
                Progress progress(counter);
                work(progress);
                return 0;
            });
        }
        // Odd rounds wait for the child's first durable step before the random delay starts, so that
        // on a slow or busy machine half the kills still land while the work is being written; even
        // rounds count from the start and so also hit opening and recovery.
        if (round % 2 == 1) {
            const auto waitLimit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (*counter == 0 && std::chrono::steady_clock::now() < waitLimit) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        const int status = WaitFor(child);
        const std::uint64_t acknowledged = *counter;
        report.steps += acknowledged;
        if (status == 128 + SIGKILL) {
            ++report.kills;
            if (acknowledged == 0) ++report.killsBeforeFirstStep;
        } else if (status == 0) {
            ++report.finishedEarly;
        } else {
            ++report.failedChildren;
            ADD_FAILURE() << "crash-loop child of round " << round << " ended with status " << status;
        }
        check(round, acknowledged);
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << "crash loop with LANEHOLD_CRASH_SEED=" << options.seed << " failed in round "
                          << round;
    }
    ::munmap(shared, sizeof(std::uint64_t));
    return report;
}

int RunInChildProcess(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) RunChild(body);
    return WaitFor(child);
}

}  // namespace lhtest
