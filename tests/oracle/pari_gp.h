// Asking PARI/GP about a batch of numbers in one run of gp.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pari_gp {

// Evaluates `function`(n) for every decimal n and returns gp's answers, one
// per number ("1"/"0" for isprime and ispseudoprime). Empty when gp failed.
inline std::vector<std::string> evaluate(const char* function, const std::vector<std::string>& numbers) {
    char path[] = "/tmp/quorvel-gp-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    std::string script;
    for (const std::string& n : numbers) script += "print(" + std::string(function) + "(" + n + "));\n";
    script += "quit\n";
    bool written = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    std::vector<std::string> answers;
    if (written) {
        std::string command = "gp -q -f < " + std::string(path) + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, pipe)) {
                std::string s(line);
                while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
                if (!s.empty()) answers.push_back(s);
            }
            pclose(pipe);
        }
    }
    unlink(path);
    if (answers.size() != numbers.size()) return {};
    return answers;
}

}  // namespace pari_gp
