// The generation report: golden plain texts and page items of each kind at
// small sizes with scripted random words, the headers of large results, the
// security wording at each size boundary, the proven prime's certificate in
// text and on the page, and what a generation without a result shows.
#include "generation/gen_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generate/generator.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "page_dump.h"
#include "scripted_random.h"

namespace {

const std::string NOTE =
    "Note:           for production keys use an established library (e.g. OpenSSL or\r\n"
    "                Windows CNG) - these numbers are shown on screen and may be copied.\r\n";
const std::string EXACT =
    "Certainty:      proven - exact test (all numbers here are below 2^64)\r\n"
    "Distribution:   uniform - every prime of this size is equally likely\r\n"
    "Randomness:     Windows cryptographic RNG (BCryptGenRandom)\r\n";
const std::string PAGE_NOTE =
    "note 0 For production keys use an established library (e.g. OpenSSL or Windows CNG) - these numbers are "
    "shown on screen and may be copied.";
const std::string INSECURE = "insecure - for testing and learning only";
constexpr double SECONDS = 0.000125;  // every report below shows 0.125 ms

class GenReport : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = current_language();
        set_language(lang_en_au);
    }
    void TearDown() override { set_language(previous_); }
    int previous_ = 0;
};

std::unique_ptr<GenerationJob> scripted(int kind, int bits, std::vector<u64> words) {
    ScriptedWords script;
    script.words = std::move(words);
    auto job = std::make_unique<GenerationJob>();
    job->bits = bits;
    job->kind = kind;
    job->threads = 1;
    job->random = script.source();
    gen_generate(*job);
    EXPECT_EQ(job->success, 1) << kind << "/" << bits;
    job->random = RandomSource{};
    job->seconds = SECONDS;
    return job;
}

std::string report(const GenerationJob& job) {
    return utf16_to_utf8(gen_report_text(job).c_str());
}

std::vector<std::string> page_items(const GenerationJob& job) {
    static ResultPage page;  // about 800 KB
    gen_fill_page(page, job);
    return page_dump::items(page);
}

std::string sections(const std::string& name, int bits, const std::string& hex, int digits,
                     const std::string& dec) {
    return "\r\n-------- " + name + " - hex (" + std::to_string(bits) + " bits) --------\r\n\r\n" + hex +
           "\r\n" + "\r\n\r\n-------- " + name + " - decimal (" + std::to_string(digits) +
           " digits) --------\r\n\r\n" + dec + "\r\n";
}

struct Golden {
    const char* name;
    int kind, bits;
    std::vector<u64> words;
    std::string plain;
    std::vector<std::string> items;
};

TEST_F(GenReport, SmallSizesGiveTheirGoldenTextAndPage) {
    const Golden cases[] = {
        {"general, 2 bits",
         GEN_GENERAL,
         2,
         {1},  // 2 + 1 mod 2 = 3
         "RANDOM PRIME - 2 bits (top bit set)\r\n\r\nDigits:         1 decimal\r\n" + EXACT +
             "Search:         1 random numbers tried, 0.125 ms\r\n" + NOTE +
             sections("prime", 2, "3", 1, "3"),
         {"title 0 Random prime – 2 bits", "chip 1 Prime proven prime (exact test)",
          "chip 0 1 tried · 0.125 ms", "chip 0 Windows CNG random", "chip 5 2 bits: " + INSECURE, "tabs 0",
          "card 0 #0 Prime = 3", PAGE_NOTE}},
        {"RSA, 10 bits",
         GEN_RSA,
         10,
         {5, 0, 7},  // 29, then 24 (not prime) and 31
         "RSA-10 PRIME PAIR\r\n\r\np, q:           two random 5-bit primes (top two bits set)\r\n"
         "n = p x q:      10 bits\r\nPublic exponent: valid choices of e here: 17, 257\r\n"
         "p and q:        different primes (toy key - far too small for real use)\r\n"
         "Security:       RSA-10 is " +
             INSECURE + "\r\n" + EXACT + "Search:         3 random numbers tried, 0.125 ms\r\n" + NOTE +
             sections("p", 5, "1F", 2, "31") + sections("q", 5, "1D", 2, "29") +
             sections("n = p x q", 10, "383", 3, "899"),
         {"title 0 RSA-10 key primes", "chip 1 p and q proven prime (exact test)", "chip 0 valid e: 17, 257",
          "chip 0 3 tried · 0.125 ms", "chip 0 Windows CNG random", "chip 5 10 bits: " + INSECURE, "tabs 0",
          "card 0 #0 p | first prime = 31", "card 0 #1 q | second prime = 29",
          "card 0 #2 n = p × q | RSA modulus = 899", PAGE_NOTE}},
        {"safe, 4 bits: p = 3 mod 8",
         GEN_SAFE,
         4,
         {1},  // q = 4 + 1 = 5, p = 11
         "SAFE PRIME FOR DIFFIE-HELLMAN - 4 bits\r\n\r\n"
         "p = 2q + 1:     q = (p-1)/2 is also prime (a Sophie Germain prime)\r\n"
         "Generator:      g = 4 (2 is not a square mod p here; 4 = 2^2 generates the subgroup of order q)\r\n"
         "Security:       a 4-bit DH group is " +
             INSECURE + "\r\n" + EXACT + "Search:         1 random numbers tried, 0.125 ms\r\n" + NOTE +
             sections("p (safe prime)", 4, "B", 2, "11") + sections("q = (p-1)/2", 3, "5", 1, "5"),
         {"title 0 Safe prime for Diffie-Hellman – 4 bits", "chip 1 p and q proven prime (exact test)",
          "chip 0 p = 2q + 1", "chip 0 generator g = 4", "chip 0 1 tried · 0.125 ms",
          "chip 0 Windows CNG random", "chip 5 4 bits: " + INSECURE, "tabs 0",
          "card 0 #0 p | safe prime = 11", "card 0 #1 q = (p − 1) / 2 | Sophie Germain prime = 5",
          PAGE_NOTE}},
        {"safe, 3 bits: p = 7 mod 8",
         GEN_SAFE,
         3,
         {1},  // q = 3, p = 7
         "SAFE PRIME FOR DIFFIE-HELLMAN - 3 bits\r\n\r\n"
         "p = 2q + 1:     q = (p-1)/2 is also prime (a Sophie Germain prime)\r\n"
         "Generator:      g = 2 (p = 7 mod 8, so 2 generates the subgroup of prime order q)\r\n"
         "Security:       a 3-bit DH group is " +
             INSECURE + "\r\n" + EXACT + "Search:         1 random numbers tried, 0.125 ms\r\n" + NOTE +
             sections("p (safe prime)", 3, "7", 1, "7") + sections("q = (p-1)/2", 2, "3", 1, "3"),
         {"title 0 Safe prime for Diffie-Hellman – 3 bits", "chip 1 p and q proven prime (exact test)",
          "chip 0 p = 2q + 1", "chip 0 generator g = 2", "chip 0 1 tried · 0.125 ms",
          "chip 0 Windows CNG random", "chip 5 3 bits: " + INSECURE, "tabs 0", "card 0 #0 p | safe prime = 7",
          "card 0 #1 q = (p − 1) / 2 | Sophie Germain prime = 3", PAGE_NOTE}},
        {"proven, 64 bits: the exact test, no certificate",
         GEN_PROVEN,
         64,
         {(u64{1} << 63) - 59},  // 2^64 - 59, the largest prime below 2^64
         "PROVEN RANDOM PRIME - 64 bits (top bit set)\r\n\r\nDigits:         20 decimal\r\n" + EXACT +
             "Search:         1 random numbers tried, 0.125 ms\r\n" + NOTE +
             sections("prime", 64, "FFFFFFFF FFFFFFC5", 20, "    18 446744 073709 551557"),
         {"title 0 Proven random prime – 64 bits", "chip 1 Prime proven prime (exact test)",
          "chip 0 1 tried · 0.125 ms", "chip 0 Windows CNG random", "chip 5 64 bits: " + INSECURE, "tabs 0",
          "card 0 #0 Prime | proven prime = 18446744073709551557", PAGE_NOTE}},
    };
    for (const Golden& c : cases) {
        const auto job = scripted(c.kind, c.bits, c.words);
        EXPECT_EQ(report(*job), c.plain) << c.name;
        const std::vector<std::string> items = page_items(*job);
        EXPECT_EQ(items, c.items) << c.name << "\n" << page_dump::side_by_side(c.items, items);
    }
}

TEST_F(GenReport, RsaWithoutASmallExponentSaysSo) {
    // A record with an empty list (rare for a real key: each of the five must
    // divide p - 1 or q - 1 or exceed (p - 1)(q - 1)).
    auto job = std::make_unique<GenerationJob>();
    job->kind = GEN_RSA;
    job->bits = 12;
    job->exact = 1;
    job->success = 1;
    job->first = bn_from_u64(59);
    job->second = bn_from_u64(53);
    job->product = bn_from_u64(59 * 53);
    job->valid_e_count = 0;
    const std::string text = report(*job);
    EXPECT_NE(
        text.find("Public exponent: none of 3, 5, 17, 257, 65537 suits this tiny key - generate again\r\n"
                  "p and q:        different primes"),
        std::string::npos)
        << text;
    const std::vector<std::string> items = page_items(*job);
    EXPECT_EQ(items.at(2), "chip 5 no small e suits this key - generate again");
}

BigNum power_of_two(int k, u64 plus) {
    BigNum n;
    n.limb[k / 64] = u64{1} << (k % 64);
    n.len = k / 64 + 1;
    bn_add_small(n, plus);
    return n;
}

TEST_F(GenReport, LargeResultsStateTheirRoundsAndLimits) {
    // Records as the generator leaves them (the numbers need not be prime for the text).
    auto rsa = std::make_unique<GenerationJob>();
    rsa->kind = GEN_RSA;
    rsa->bits = 2048;
    rsa->threads = 2;
    rsa->success = 1;
    rsa->rounds = 63;
    rsa->candidates = 1234567;
    rsa->seconds = 0.5;
    rsa->first = power_of_two(1023, 3);
    bn_add_small(rsa->first, u64{1} << 62);
    rsa->second = power_of_two(1023, 1);
    rsa->product = bn_mul(rsa->first, rsa->second);
    const std::string rsa_text = report(*rsa);
    for (const char* line :
         {"RSA-2048 PRIME PAIR\r\n\r\np, q:           two random 1024-bit primes (top two bits set)\r\n",
          "n = p x q:      2047 bits\r\n",
          "Public exponent: e = 65537 is valid (p-1 and q-1 are coprime to it)\r\n"
          "|p - q|:        greater than 2^924, as FIPS 186-5 requires\r\n"
          "Security:       RSA-2048 is today's minimum (112-bit security, acceptable until about 2030)\r\n"
          "Certainty:      Baillie-PSW + 63 random-base Miller-Rabin rounds (each of p and q)\r\n"
          "Randomness:     Windows cryptographic RNG (BCryptGenRandom)\r\n"
          "Search:         1,234,567 candidates tested after sieving, 2 threads, 0.500 s\r\n"})
        EXPECT_NE(rsa_text.find(line), std::string::npos) << line << "\nin\n" << rsa_text;
    const std::vector<std::string> rsa_items = page_items(*rsa);
    EXPECT_EQ(std::vector<std::string>(rsa_items.begin(), rsa_items.begin() + 7),
              (std::vector<std::string>{
                  "title 0 RSA-2048 key primes", "chip 1 p and q prime (Baillie-PSW + 63 MR rounds)",
                  "chip 0 e = 65537 valid", "chip 0 |p - q| > 2^924",
                  "chip 0 1,234,567 candidates · 2 threads · 0.500 s", "chip 0 Windows CNG random",
                  "chip 0 2048 bits: today's minimum (112-bit security, acceptable until about "
                  "2030)"}));

    auto safe = std::make_unique<GenerationJob>();
    safe->kind = GEN_SAFE;
    safe->bits = 1500;
    safe->threads = 1;
    safe->success = 1;
    safe->rounds = 63;
    safe->second = power_of_two(1498, 3);  // 3 mod 4
    safe->first = safe->second;
    bn_mul_add_small(safe->first, 2, 1);  // 7 mod 8
    const std::string safe_text = report(*safe);
    EXPECT_EQ(safe_text.rfind("SAFE PRIME FOR DIFFIE-HELLMAN - 1500 bits\r\n\r\n", 0), 0u) << safe_text;
    for (const char* line :
         {"Generator:      g = 2 (p = 7 mod 8, so 2 generates the subgroup of prime order q)\r\n"
          "p is proven prime from q by Pocklington's theorem (2^(p-1) = 1 mod p)\r\n"
          "Security:       a 1500-bit DH group is deprecated (about 80-bit security) - legacy and testing "
          "only\r\n"
          "Certainty:      Baillie-PSW + 63 random-base Miller-Rabin rounds (on q)\r\n",
          "candidates tested after sieving, 1 threads,"})
        EXPECT_NE(safe_text.find(line), std::string::npos) << line << "\nin\n" << safe_text;
    const std::vector<std::string> safe_items = page_items(*safe);
    EXPECT_EQ(safe_items.at(1), "chip 1 q prime, p proven (Baillie-PSW + 63 MR rounds)");
    EXPECT_EQ(safe_items.at(6),
              "chip 5 1500 bits: deprecated (about 80-bit security) - legacy and testing only");
}

TEST_F(GenReport, SecurityWordingChangesAtEachBoundary) {
    const struct {
        int bits;
        const char* wording;
    } cases[] = {{1023, "insecure - for testing and learning only"},
                 {1024, "deprecated (about 80-bit security) - legacy and testing only"},
                 {2047, "deprecated (about 80-bit security) - legacy and testing only"},
                 {2048, "today's minimum (112-bit security, acceptable until about 2030)"},
                 {3071, "today's minimum (112-bit security, acceptable until about 2030)"},
                 {3072, "128-bit security - recommended for use beyond 2030"},
                 {4095, "128-bit security - recommended for use beyond 2030"},
                 {4096, "beyond 128-bit security - extra margin, slower to use"}};
    for (const auto& c : cases) {
        EXPECT_EQ(utf16_to_utf8(gen_security_wording(c.bits)), c.wording) << c.bits;
        auto job = std::make_unique<GenerationJob>();
        job->kind = GEN_GENERAL;
        job->bits = c.bits;
        job->success = 1;
        job->first = power_of_two(c.bits - 1, 1);
        const std::vector<std::string> items = page_items(*job);
        EXPECT_EQ(items.at(4), std::string("chip ") + (c.bits < 2048 ? "5 " : "0 ") + std::to_string(c.bits) +
                                   " bits: " + c.wording)
            << c.bits;
    }
}

TEST_F(GenReport, ProvenPrimeListsItsCertificate) {
    ScriptedWords stream;
    stream.stream = true;
    stream.state = 768;
    auto job = std::make_unique<GenerationJob>();
    job->bits = 768;
    job->kind = GEN_PROVEN;
    job->threads = 1;
    job->random = stream.source();
    gen_generate(*job);
    ASSERT_EQ(job->success, 1);
    const Certificate& c = job->certificate;
    ASSERT_EQ(c.steps, 5);
    const std::string text = report(*job);
    EXPECT_EQ(
        text.rfind("PROVEN RANDOM PRIME - 768 bits (top bit set)\r\n\r\nDigits:         232 decimal\r\n"
                   "Proof:          Pocklington certificate, 4 steps (Maurer's method), re-checked after "
                   "generation\r\n"
                   "Certainty:      proven - every step of the certificate below holds\r\n",
                   0),
        0u)
        << text;
    std::string listing =
        "\r\n\r\n-------- Certificate (decimal) --------\r\n"
        "Each line: p_i = 2 * R_i * p_(i+1) + 1, with a_i^(p_i - 1) = 1 (mod p_i) and\r\n"
        "gcd(a_i^(2 R_i) - 1, p_i) = 1; p_(i+1)^2 > p_i. The last p is below 2^64.\r\n";
    listing += "\r\np_0 (768 bits) = ";
    EXPECT_NE(text.find(listing), std::string::npos) << text;
    EXPECT_NE(text.find("\r\np_4 (51 bits) = "), std::string::npos);
    const std::string last = "(proven by the exact 64-bit test)\r\n";
    EXPECT_EQ(text.rfind(last), text.size() - last.size()) << "the listing ends the report";
    for (int i = 0; i + 1 < c.steps; ++i)
        EXPECT_NE(text.find("\r\na_" + std::to_string(i) + " = " + std::to_string(c.bases[i]) + "\r\n"),
                  std::string::npos)
            << i;

    const std::vector<std::string> items = page_items(*job);
    std::vector<std::string> card = {"card-start 0 Certificate – why this number is prime"};
    const char* const captions[] = {"p (768 bits)", "q1 (386 bits)", "q2 (195 bits)", "q3 (99 bits)",
                                    "q4 (51 bits)"};
    for (int i = 0; i < 4; ++i) {
        const std::string next = std::to_string(i + 1);
        card.push_back(std::string("field 0 ") + captions[i] + " | = 2 × R × q" + next + " + 1;  q" + next +
                       " is prime and q" + next + "² > this number;  base a = " + std::to_string(c.bases[i]) +
                       " passes Pocklington's test");
    }
    card.push_back(std::string("field 0 ") + captions[4] +
                   " | prime by the exact 64-bit test (deterministic Miller-Rabin)");
    card.push_back("card-end 0 ");
    card.push_back(
        "note 0 Each step proves the line above it from the line below. File > Copy Result copies the whole "
        "chain "
        "(every q and R), so anyone can check it.");
    card.push_back(PAGE_NOTE);
    ASSERT_GE(items.size(), card.size());
    EXPECT_EQ(std::vector<std::string>(items.end() - static_cast<long>(card.size()), items.end()), card)
        << page_dump::side_by_side(card, items);
    EXPECT_EQ(items.at(1), "chip 1 Proven prime – Pocklington certificate, 4 steps, re-checked");
}

TEST_F(GenReport, AGenerationWithoutAResultSaysWhy) {
    auto job = std::make_unique<GenerationJob>();
    job->kind = GEN_GENERAL;
    job->bits = 4096;
    job->threads = 1;
    job->cancel.store(1);
    gen_generate(*job);
    EXPECT_EQ(job->success, 0);
    EXPECT_EQ(job->cancelled, 1);
    EXPECT_EQ(utf16_to_utf8(gen_unfinished_text(*job).c_str()), "Generation cancelled.");
    job->cancelled = 0;
    job->certificate_failed = 1;
    EXPECT_EQ(
        utf16_to_utf8(gen_unfinished_text(*job).c_str()),
        "Generation failed: the certificate of the proven prime did not verify, so no prime is shown. Try "
        "again.");
    job->random_failed.store(1);
    EXPECT_EQ(
        utf16_to_utf8(gen_unfinished_text(*job).c_str()),
        "Generation stopped: the cryptographic random source of the system failed. No number was made from a "
        "predictable source; try again.");
}

TEST_F(GenReport, RunningTextsNameTheSizeKindAndThreads) {
    auto job = std::make_unique<GenerationJob>();
    job->kind = GEN_RSA;
    job->bits = 2048;
    job->threads = 1;
    EXPECT_EQ(utf16_to_utf8(gen_started_text(*job).c_str()),
              "Generating a random 2048-bit RSA modulus (two primes) on 1 thread...\r\n\r\n(Esc or 'Cancel' "
              "to stop)");
    job->kind = GEN_SAFE;
    job->threads = 8;
    EXPECT_EQ(utf16_to_utf8(gen_started_text(*job).c_str()),
              "Generating a random 2048-bit safe prime on 8 threads...\r\n\r\n(Esc or 'Cancel' to stop)");
    job->kind = GEN_GENERAL;
    job->candidates = 12345;
    EXPECT_EQ(
        utf16_to_utf8(gen_progress_text(*job).c_str()),
        "Generating a random 2048-bit prime...\r\n\r\nCandidates tested so far: 12,345 (and counting)\r\n\r\n"
        "(Esc or 'Cancel' to stop)");
}

}  // namespace
