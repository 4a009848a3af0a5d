// Save List: the file byte for byte (through the range thread, as the
// window and the command line start it), lists larger than the 1 MiB
// buffer, numbers above 2^64, the size question, and each failure: a file
// that cannot be created or written leaves nothing that looks complete and
// keeps a file that was there; a stop keeps the primes written so far.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/number_format.h"
#include "core/probable_prime.h"
#include "i18n/utf.h"
#include "platform/files.h"
#include "range_run/range_report.h"
#include "range_values.h"
#include "ranges/pnt_estimate.h"
#include "support_scratch.h"

using namespace range_test;
using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

void on_message(void* context, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == MSG_RANGE_DONE) event_set(*static_cast<Event*>(context));
}

// Save List of from..to into path, through the range thread.
std::unique_ptr<RangeRun> save_list(const BigNum& from, const BigNum& to, const std::string& path) {
    Event done;
    EXPECT_TRUE(event_create(done));
    auto run = std::make_unique<RangeRun>();
    RangeBounds bounds{from, to, bn_sub(to, from)};
    RangeSettings settings;
    settings.sink = MessageSink{nullptr, on_message, &done};
    settings.threads = 2;
    settings.list_path = path;
    EXPECT_TRUE(range_start(*run, bounds, settings));
    EXPECT_TRUE(event_wait(done, 120000));
    range_ended(*run);
    event_destroy(done);
    return run;
}

std::string reference_lines(u64 from, u64 to) {
    std::string lines;
    for (u64 v = from; v <= to; ++v)
        if (prime_test_u64(v)) lines += std::to_string(v) + "\r\n";
    return lines;
}

TEST(SavedList, OneToHundredByteForByte) {
    ScratchFolder folder("range-list");
    const std::string path = folder.file("primes.txt");
    const auto run = save_list(bn_from_u64(1), bn_from_u64(100), path);
    EXPECT_EQ(run->list_outcome, ListOutcome::saved);
    EXPECT_EQ(read_bytes(path), reference_lines(1, 100));
    EXPECT_EQ(run->list.written.load(), 25u);
    EXPECT_EQ(folder.names(), std::set<std::string>{"primes.txt"});  // no temporary file left
}

TEST(SavedList, ListsLongerThanTheBufferAndAboveTwoToThe64) {
    ScratchFolder folder("range-list-long");
    // About 1.8 MB: the 1 MiB buffer is written out more than once.
    const std::string path = folder.file("long.txt");
    EXPECT_EQ(save_list(bn_from_u64(0), bn_from_u64(3000000), path)->list_outcome, ListOutcome::saved);
    const std::string bytes = read_bytes(path);
    EXPECT_GT(bytes.size(), LIST_BUFFER_BYTES);
    EXPECT_EQ(bytes, reference_lines(0, 3000000));

    const std::string big_path = folder.file("big.txt");
    const BigNum from = big("18446744073709551000");  // across 2^64
    EXPECT_EQ(save_list(from, big("18446744073709553000"), big_path)->list_outcome, ListOutcome::saved);
    std::string want;
    for (u64 k = 0; k <= 2000; ++k) {
        BigNum n = from;
        bn_add_small(n, k);
        if (probable_prime_test(n)) {
            char digits[64];
            format_digits(n, 10, digits, sizeof digits);
            want += std::string(digits) + "\r\n";
        }
    }
    EXPECT_EQ(read_bytes(big_path), want);
}

TEST(SavedList, FailedWritesLeaveNothingThatLooksComplete) {
    const struct {
        const char* what;
        FileStep step;
        int skip;
    } cases[] = {
        {"the file cannot be created", FileStep::create, 0},
        {"the first 1 MiB write fails", FileStep::write, 0},
        {"a later write fails", FileStep::write, 1},
        {"the file cannot take its name", FileStep::replace, 0},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("range-list-fail");
        const std::string path = folder.file("primes.txt");
        write_bytes(path, "an earlier file\r\n");
        inject_file_fault(c.step, FileError::no_space, c.skip);
        const auto run = save_list(bn_from_u64(0), bn_from_u64(5000000), path);
        clear_file_faults();
        EXPECT_EQ(run->list_outcome, ListOutcome::failed) << c.what;
        EXPECT_EQ(read_bytes(path), "an earlier file\r\n") << c.what;
        EXPECT_EQ(folder.names(), std::set<std::string>{"primes.txt"}) << c.what;
        EXPECT_EQ(range_outcome_text(*run), u"Could not write " + utf8_to_utf16(path.c_str()) + u".")
            << c.what;
    }
}

// Writes each prime, then asks the count to stop after `limit` of them.
struct StopWriting {
    RangeListFile* list;
    u64 limit;
};

void write_then_stop(void* user, u64 offset) {
    auto* s = static_cast<StopWriting*>(user);
    range_write_prime(s->list, offset);
    if (s->list->written.load() == s->limit) s->list->job->cancel.store(1);
}

TEST(SavedList, AStopKeepsOnlyTestedPrimesWrittenSoFar) {
    const struct {
        const char* what;
        BigNum from, to;
    } cases[] = {
        {"below 2^64 (the stop is seen at the next segment)", bn_from_u64(0), bn_from_u64(20000000)},
        {"above 2^64 (the stop is seen after the current test)", big("100000000000000000000"),
         big("100000000000000100000")},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("range-list-stop");
        const std::string path = folder.file("primes.txt");
        auto run = std::make_unique<RangeRun>();
        range_job_prepare(run->job, c.from, c.to, 1);
        ASSERT_TRUE(range_list_open(run->list, path, run->job));
        StopWriting stop{&run->list, 100};
        run->job.per_prime = write_then_stop;
        run->job.per_prime_user = &stop;
        range_job_run(run->job);
        EXPECT_EQ(range_list_close(run->list), ListOutcome::stopped) << c.what;
        const std::string bytes = read_bytes(path);
        ASSERT_GE(bytes.size(), 4u);
        const std::size_t last_line = bytes.rfind("\r\n", bytes.size() - 3);
        const BigNum last = big(bytes.substr(last_line + 2, bytes.size() - last_line - 4).c_str());
        EXPECT_GE(run->list.written.load(), 100u) << c.what;
        EXPECT_LT(run->list.written.load(), 1000000u) << c.what;
        if (bn_bit_length(c.to) <= 64) {
            // Every prime from the start up to the last one written, each once.
            EXPECT_EQ(bytes, reference_lines(c.from.len > 0 ? c.from.limb[0] : 0, last.limb[0])) << c.what;
            continue;
        }
        u64 lines = 0;
        for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos;
             at = end + 2, ++lines)
            ASSERT_TRUE(probable_prime_test(big(bytes.substr(at, end - at).c_str())))
                << c.what << ": line " << lines;
        EXPECT_EQ(lines, run->list.written.load()) << c.what;
    }
}

TEST(SavedList, LinesAreTheDigitsAndCrLf) {
    const struct {
        BigNum from;
        u64 offset;
        const char* want;
    } cases[] = {
        {bn_from_u64(0), 97, "97\r\n"},
        {bn_from_u64(~0ull - 1), 3, "18446744073709551617\r\n"},  // From fits 64 bits, the prime does not
        {big("18446744073709551616"), 1, "18446744073709551617\r\n"},
    };
    for (const auto& c : cases) {
        char line[64];
        const int n = range_list_line(c.from, c.offset, line, sizeof line);
        EXPECT_EQ(std::string(line, static_cast<std::size_t>(n)), c.want);
    }
}

TEST(SavedList, AsksBeforeMoreThanFiftyMillionPrimes) {
    const struct {
        u64 width;
        int bits;
        bool ask;
        double million, megabytes;
    } cases[] = {
        {10000000000ull, 34, true, 407.08, 4980.8},  // 1 .. 10^10
        {1000000000ull, 30, false, 45.88, 506.1},
        {1000000000000ull, 40, true, 34821.1, 488962},
    };
    for (const auto& c : cases) {
        const ListSizeQuestion q = list_size_question(c.width, c.bits);
        EXPECT_EQ(q.ask, c.ask) << c.width;
        EXPECT_NEAR(q.million_primes, c.million, c.million * 1e-3) << c.width;
        EXPECT_NEAR(q.megabytes, c.megabytes, c.megabytes * 1e-3) << c.width;
    }
}

}  // namespace
