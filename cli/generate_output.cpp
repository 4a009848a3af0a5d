// The JSON of quorvel generate: numbers as decimal strings, so that no
// reader loses digits; the certificate of a proven prime as a list of steps
// from the result down (p, its bits, R and the base; the last step has
// neither R nor a base), which quorvel certificate reads back.
#include "cli/generate_output.h"

#include "cli/find_output.h"
#include "generate/certificate_read.h"
#include "generate/generator.h"

namespace {

std::string quoted(const BigNum& n) {
    return "\"" + decimal_text(n) + "\"";
}

std::string numbers_json(const GenerationJob& job) {
    switch (job.kind) {
        case GEN_RSA: {
            const BigNum distance = bn_sub(job.first, job.second);
            std::string out = ",\"p\":" + quoted(job.first) + ",\"q\":" + quoted(job.second) +
                              ",\"n\":" + quoted(job.product) +
                              ",\"n_bits\":" + std::to_string(bn_bit_length(job.product)) +
                              ",\"distance_bits\":" + std::to_string(bn_bit_length(distance)) +
                              ",\"valid_e\":[";
            if (job.exact != 0) {
                for (int i = 0; i < job.valid_e_count; ++i)
                    out += (i > 0 ? "," : "") + std::to_string(job.valid_e[i]);
            } else {
                out += std::to_string(RSA_E_65537);
            }
            return out + "]";
        }
        case GEN_SAFE:
            return ",\"p\":" + quoted(job.first) + ",\"q\":" + quoted(job.second);
        case GEN_PROVEN:
            return ",\"prime\":" + quoted(job.first) +
                   ",\"certificate\":" + certificate_to_json(job.certificate);
        default:
            return ",\"prime\":" + quoted(job.first);
    }
}

}  // namespace

const char* gen_kind_name(int kind) {
    switch (kind) {
        case GEN_RSA:
            return "rsa";
        case GEN_SAFE:
            return "safe";
        case GEN_PROVEN:
            return "proven";
        default:
            return "general";
    }
}

std::string generation_json(const GenerationJob& job) {
    std::string out = "{\"kind\":\"" + std::string(gen_kind_name(job.kind)) + "\"";
    out += ",\"bits\":" + std::to_string(job.bits);
    out += numbers_json(job);
    out += std::string(",\"exact\":") + (job.exact != 0 ? "true" : "false");
    out += ",\"rounds\":" + std::to_string(job.exact != 0 ? 0 : job.rounds);
    out += ",\"candidates\":" + std::to_string(job.candidates.load());
    out += ",\"threads\":" + std::to_string(job.threads);
    out += ",\"seconds\":" + std::to_string(job.seconds);
    return out + "}";
}
