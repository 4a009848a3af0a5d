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

// Saves `fresh` first, then the two contents in turn, until killed. The
// parent's clock starts once the child runs, so every kill lands among
// the saves rather than in the child's start-up.
[[noreturn]] void save_in_a_loop(const std::string& path, const std::string& fresh, const std::string& other,
                                 int ready) {
    char signal = 1;
    if (write(ready, &signal, 1) != 1) _exit(1);
    for (unsigned round = 0;; ++round) {
        const std::string& content = round % 2 == 0 ? fresh : other;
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
    // A save with its two flushes to the disk takes a few milliseconds.
    std::uniform_int_distribution<int> delay_us(0, 12000);
    int kept_old = 0, got_new = 0, killed_mid_save = 0;
    const int rounds = 300;
    bool holds_first = true;
    for (int round = 0; round < rounds; ++round) {
        const std::string& old_content = holds_first ? first : second;
        const std::string& new_content = holds_first ? second : first;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_in_a_loop(target, new_content, old_content, ready[1]);
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1) << "round " << round << ": the child did not start";
        close(ready[0]);
        int delay = delay_us(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        std::string now = read_bytes(target);
        ASSERT_TRUE(now == old_content || now == new_content)
            << "round " << round << " (seed " << seed << ", killed after " << delay << " us): file holds "
            << now.size() << " bytes, neither content";
        kept_old += now == old_content;
        got_new += now == new_content;
        holds_first = now == first;
        // A killed save leaves its temporary file, which nothing reads.
        std::set<std::string> names = scratch.names();
        killed_mid_save += names.size() > 1;
        for (const std::string& name : names)
            if (name != "history.csv") std::filesystem::remove(scratch.root / name);
    }
    // The kills must have landed before, during and after replacements, or
    // the test proves nothing.
    EXPECT_GT(kept_old, 0) << "seed " << seed;
    EXPECT_GT(got_new, 0) << "seed " << seed;
    EXPECT_GT(killed_mid_save, rounds / 4) << "seed " << seed;
}
#endif
