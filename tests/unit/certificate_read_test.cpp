// Reading certificates back: both forms the program writes (the JSON list
// and the report's text, CRLF or LF) give the certificate that was written,
// and malformed or oversized input gives its status and a message, never a
// certificate.
#include "generate/certificate_read.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generate/certificate.h"
#include "generate/generator.h"
#include "generation/gen_report.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "scripted_random.h"

namespace {

std::unique_ptr<GenerationJob> proven(int bits) {
    ScriptedWords stream;
    stream.stream = true;
    stream.state = static_cast<u64>(bits);
    auto job = std::make_unique<GenerationJob>();
    job->bits = bits;
    job->kind = GEN_PROVEN;
    job->threads = 1;
    job->random = stream.source();
    gen_generate(*job);
    EXPECT_EQ(job->success, 1);
    job->random = RandomSource{};
    return job;
}

void expect_same(const Certificate& a, const Certificate& b, const std::string& where) {
    ASSERT_EQ(a.steps, b.steps) << where;
    for (int i = 0; i < a.steps; ++i) {
        EXPECT_EQ(a.sizes[i], b.sizes[i]) << where << " step " << i;
        EXPECT_EQ(a.bases[i], b.bases[i]) << where << " step " << i;
        EXPECT_EQ(bn_cmp(a.primes[i], b.primes[i]), 0) << where << " step " << i;
        EXPECT_EQ(bn_cmp(a.multipliers[i], b.multipliers[i]), 0) << where << " step " << i;
    }
}

CertificateRead read(const std::string& text, Certificate& c) {
    return certificate_read(text.data(), text.size(), c);
}

std::string without_carriage_returns(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

TEST(CertificateRead, ReadsBackBothFormsTheProgramWrites) {
    const int previous = current_language();
    for (int bits : {65, 768, 4096}) {
        const auto job = proven(bits);
        const std::string where = std::to_string(bits) + " bits";
        auto c = std::make_unique<Certificate>();
        const std::string json =
            "{\"kind\":\"proven\",\"certificate\":" + certificate_to_json(job->certificate) +
            ",\"exact\":false}\n";
        const CertificateRead from_json = read(json, *c);
        ASSERT_EQ(from_json.status, CertificateReadStatus::ok) << where << ": " << from_json.message;
        expect_same(*c, job->certificate, where + " JSON");
        for (int lang : {lang_en_au, lang_ja}) {  // the report's other lines are in the user's language
            set_language(lang);
            const std::string report = utf16_to_utf8(gen_report_text(*job).c_str());
            for (const std::string& text : {report, without_carriage_returns(report)}) {
                const CertificateRead result = read(text, *c);
                ASSERT_EQ(result.status, CertificateReadStatus::ok) << where << ": " << result.message;
                expect_same(*c, job->certificate, where + " text");
                EXPECT_EQ(certificate_verify(*c), 1) << where;
            }
        }
    }
    set_language(previous);
}

TEST(CertificateRead, MalformedInputGivesItsStatusAndNoCertificate) {
    const std::string good = "{\"p\":\"23\",\"bits\":5,\"R\":\"1\",\"a\":5},{\"p\":\"11\",\"bits\":4}";
    std::string many = "[";
    for (int i = 0; i < 25; ++i) many += (i > 0 ? ",{\"p\":\"11\",\"bits\":4}" : "{\"p\":\"11\",\"bits\":4}");
    many += "]";
    std::string many_text;
    for (int i = 0; i < 25; ++i)
        many_text += "p_" + std::to_string(i) + " (4 bits) = 11\nR_" + std::to_string(i) + " = 1\na_" +
                     std::to_string(i) + " = 2\n";
    const std::string huge_number(1300, '9');
    const struct {
        const char* what;
        std::string text;
        CertificateReadStatus status;
    } cases[] = {
        {"the good one", "{\"certificate\":[" + good + "]}", CertificateReadStatus::ok},
        {"nothing", "", CertificateReadStatus::not_found},
        {"plain words", "RANDOM PRIME - 64 bits\n", CertificateReadStatus::not_found},
        {"cut short", "{\"certificate\":[" + good.substr(0, 30), CertificateReadStatus::malformed},
        {"no list", "{\"certificate\":\"23\"}", CertificateReadStatus::malformed},
        {"p as a bare number", "{\"certificate\":[{\"p\":23,\"bits\":5}]}", CertificateReadStatus::malformed},
        {"bits in quotes", "{\"certificate\":[{\"p\":\"23\",\"bits\":\"5\"}]}",
         CertificateReadStatus::malformed},
        {"no bits", "{\"certificate\":[{\"p\":\"23\"}]}", CertificateReadStatus::malformed},
        {"R without a", "{\"certificate\":[{\"p\":\"23\",\"bits\":5,\"R\":\"1\"},{\"p\":\"11\",\"bits\":4}]}",
         CertificateReadStatus::malformed},
        {"base 0 with R",
         "{\"certificate\":[{\"p\":\"23\",\"bits\":5,\"R\":\"1\",\"a\":0},{\"p\":\"11\",\"bits\":4}]}",
         CertificateReadStatus::malformed},
        {"text: base 0", "p_0 (5 bits) = 23\nR_0 = 1\na_0 = 0\np_1 (4 bits) = 11\n",
         CertificateReadStatus::malformed},
        {"a negative base", "{\"certificate\":[{\"p\":\"23\",\"bits\":5,\"R\":\"1\",\"a\":-5}]}",
         CertificateReadStatus::malformed},
        {"an escape", "{\"certificate\":[{\"p\":\"2\\u0033\",\"bits\":5}]}",
         CertificateReadStatus::malformed},
        {"a hex number", "{\"certificate\":[{\"p\":\"0x17\",\"bits\":5}]}", CertificateReadStatus::malformed},
        {"a size of ten digits", "{\"certificate\":[{\"p\":\"23\",\"bits\":1234567890}]}",
         CertificateReadStatus::malformed},
        {"25 steps", "{\"certificate\":" + many + "}", CertificateReadStatus::too_large},
        {"a number above 2^4096", "{\"certificate\":[{\"p\":\"" + huge_number + "\",\"bits\":5}]}",
         CertificateReadStatus::too_large},
        {"more than 1 MB", std::string(CERTIFICATE_FILE_MAX_BYTES + 1, ' '),
         CertificateReadStatus::too_large},
        {"text: a_0 before R_0", "p_0 (5 bits) = 23\na_0 = 5\nR_0 = 1\np_1 (4 bits) = 11\n",
         CertificateReadStatus::malformed},
        {"text: p_1 before a_0", "p_0 (5 bits) = 23\nR_0 = 1\np_1 (4 bits) = 11\na_0 = 5\n",
         CertificateReadStatus::malformed},
        {"text: no size", "p_0 (5 bytes) = 23\n", CertificateReadStatus::malformed},
        {"text: 25 steps", many_text, CertificateReadStatus::too_large},
        {"text: a grouped number read", "p_0 (5 bits) = 23\nR_0 = 1\na_0 = 5\n\np_1 (4 bits) = 1,1\n",
         CertificateReadStatus::ok},
    };
    for (const auto& c : cases) {
        auto certificate = std::make_unique<Certificate>();
        certificate->steps = 99;
        const CertificateRead result = read(c.text, *certificate);
        EXPECT_EQ(result.status, c.status) << c.what << ": " << result.message;
        if (result.status == CertificateReadStatus::ok) {
            EXPECT_EQ(certificate->steps, 2) << c.what;
            EXPECT_EQ(certificate_verify(*certificate), 1) << c.what;
        } else {
            EXPECT_FALSE(result.message.empty()) << c.what;
            EXPECT_EQ(certificate->steps, 0) << c.what << ": nothing is kept";
        }
    }
}

}  // namespace
