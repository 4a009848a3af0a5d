// A save killed at any moment leaves the old file or the new one, never a
// mix and never an empty file: a child process saves two contents in turn
// and is killed with SIGKILL at random moments, a few hundred times.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "support/file_save.h"
#include "support_scratch.h"

using support_test::patterned_bytes;
using support_test::read_bytes;
using support_test::ScratchFolder;

namespace {

[[noreturn]] void save_in_a_loop(const std::string& path, const std::string& first,
                                 const std::string& second) {
    for (unsigned round = 0;; ++round) {
        const std::string& content = round % 2 == 0 ? second : first;
        save_file(path, content.data(), content.size());
    }
}

}  // namespace

TEST(SaveFileCrash, KilledSaveLeavesOldOrNewContentOnly) {
    ScratchFolder scratch("crash");
    std::string target = scratch.file("history.csv");
    // Different lengths and bytes, so a mix or a cut shows.
    const std::string first = patterned_bytes(40000, 1);
    const std::string second = patterned_bytes(70000, 2);
    ASSERT_TRUE(save_file(target, first.data(), first.size()));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    int saw_second = 0;
    int killed_mid_save = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_in_a_loop(target, first, second);
        int delay = delay_us(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        std::string now = read_bytes(target);
        ASSERT_TRUE(now == first || now == second)
            << "round " << round << " (seed " << seed << ", killed after " << delay << " us): file holds "
            << now.size() << " bytes, neither content";
        saw_second += now == second;
        // A killed save leaves its temporary file, which nothing reads.
        std::set<std::string> names = scratch.names();
        killed_mid_save += names.size() > 1;
        for (const std::string& name : names)
            if (name != "history.csv") std::filesystem::remove(scratch.root / name);
    }
    // The kills must have landed while saves were running, or the test proves nothing.
    EXPECT_GT(saw_second, 0) << "seed " << seed;
    EXPECT_GT(killed_mid_save, rounds / 10) << "seed " << seed;
}
#endif
