/*
 * Runs Xvfb as a child process and points this process's environment at it. start() spawns the
 * server with the write end of a pipe, waits for the display number to come back through it, then
 * sets the variables; stop() ends the child. pid_ is above 0 only while a child is held, which
 * both methods test first. start() has to come before SDL's video starts, because the variables
 * are read then.
 */
#include "frontends/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace desktop {

bool VirtualDisplay::start(std::string& reason, int width, int height) {
    if (pid_ > 0) return true;
    int fds[2];
    if (pipe(fds) != 0) {
        reason = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    // The server writes its display number to this descriptor once it accepts connections.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", fd,    "-screen", "0",
                                  screen, "-nolisten",  "tcp", "-noreset"};
    // argv points into the strings of args, so args must not change from here until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would never report end of file if the
    // server died without writing.
    close(fds[1]);
    // posix_spawnp returns its error code rather than setting errno.
    if (rc != 0) {
        close(fds[0]);
        pid_ = -1;
        reason = rc == ENOENT ? "Xvfb is not installed (scripts/setup installs it)"
                              : std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        // The timeout of 20000 ms applies to each wait; a timeout, an error or end of file ends
        // the loop.
        if (poll(&p, 1, 20000) <= 0) break;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        reason = "Xvfb did not start (no display number within 20 s)";
        stop();
        return false;
    }
    // A reply of "99" and a newline becomes ":99".
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return true;
}

void VirtualDisplay::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits until the server has exited and reaps it, so no zombie process is left.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    display_.clear();
}

}  // namespace desktop
