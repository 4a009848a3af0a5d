// Running the built quorvel program from a suite: its exit code, stdout and
// stderr apart, and optionally interrupts (Ctrl+C) while it runs.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef QUORVEL_BINARY
#error "QUORVEL_BINARY must name the built quorvel program"
#endif

namespace cli_run {

struct Run {
    int exit_code = -1;  // -1: ended by a signal
    std::string out;
    std::string err;
};

inline std::string read_all(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t got;
    while ((got = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(got));
    return text;
}

inline int temp_file() {
    char path[] = "/tmp/quorvel-cli-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) unlink(path);
    return fd;
}

// Runs quorvel with args. With interrupt_after_ms >= 0, sends SIGINT after
// that long and then every 50 ms until the program ends (the child starts
// with SIGINT ignored, so an interrupt before the handler is installed is
// lost rather than fatal).
inline Run quorvel(const std::vector<std::string>& args, int interrupt_after_ms = -1) {
    Run r;
    int out_fd = temp_file();
    int err_fd = temp_file();
    if (out_fd < 0 || err_fd < 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        if (interrupt_after_ms >= 0) signal(SIGINT, SIG_IGN);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(QUORVEL_BINARY));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QUORVEL_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0) {
        if (interrupt_after_ms >= 0) {
            usleep(static_cast<useconds_t>(interrupt_after_ms) * 1000);
            while (waitpid(pid, &status, WNOHANG) != pid) {
                kill(pid, SIGINT);
                usleep(50000);
            }
        } else {
            waitpid(pid, &status, 0);
        }
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.out = read_all(out_fd);
    r.err = read_all(err_fd);
    close(out_fd);
    close(err_fd);
    return r;
}

// The raw value of a top-level key in a one-line JSON object: a quoted
// string without its quotes, null, true, a number, or an array's text.
inline std::string json_field(const std::string& json, const std::string& key) {
    const std::string needle = "\"" + key + "\":";
    std::size_t at = json.find(needle);
    if (at == std::string::npos) return "<missing>";
    at += needle.size();
    if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
    if (json[at] == '[') return json.substr(at, json.find(']', at) - at + 1);
    std::size_t end = json.find_first_of(",}", at);
    return json.substr(at, end - at);
}

}  // namespace cli_run
