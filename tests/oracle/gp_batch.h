// Asking PARI/GP for one answer per number in a single run of gp, with a
// preamble of gp functions and answers of any length (one line each).
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace gp_batch {

// Runs `preamble`, then prints call(n) for every decimal n, where call is a
// gp expression with n in place of every '#'. Empty when gp failed.
inline std::vector<std::string> evaluate(const std::string& preamble, const std::string& call,
                                         const std::vector<std::string>& numbers) {
    char path[] = "/tmp/quorvel-gp-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    std::string script = "default(parisizemax, 1000000000);\n" + preamble + "\n";
    for (const std::string& n : numbers) {
        std::string expr;
        for (char c : call) expr += c == '#' ? "(" + n + ")" : std::string(1, c);
        script += "print(" + expr + ");\n";
    }
    script += "quit\n";
    bool written = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    std::vector<std::string> answers;
    if (written) {
        std::string command = "gp -q -f < " + std::string(path) + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::string line;
            int c;
            while ((c = std::fgetc(pipe)) != EOF) {
                if (c == '\n') {
                    if (!line.empty()) answers.push_back(line);
                    line.clear();
                } else if (c != '\r') {
                    line += static_cast<char>(c);
                }
            }
            if (!line.empty()) answers.push_back(line);
            pclose(pipe);
        }
    }
    unlink(path);
    if (answers.size() != numbers.size()) return {};
    return answers;
}

}  // namespace gp_batch
