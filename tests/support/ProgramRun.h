// Runs one of our programs as a player would, from a shell, and keeps what it did: its exit status and
// what it wrote on standard output and standard error. Tests run in parallel processes, so every
// scratch file carries the test process's id.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch file of this test process: <temp>/<prefix>_<pid>_<name>.
inline std::string tempPath(const std::string& prefix, const std::string& name) {
    return testing::TempDir() + prefix + "_" + std::to_string(getpid()) + "_" + name;
}

// `binary` with `args` (shell words, quoted by the caller where needed).
inline Outcome runProgram(const std::string& binary, const std::string& args, const std::string& prefix) {
    const std::string out = tempPath(prefix, "stdout"), err = tempPath(prefix, "stderr");
    const std::string command = "'" + binary + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

}  // namespace test_support
