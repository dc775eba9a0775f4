/*
 * Decides whether a link may be opened, passes accepted links on, and keeps the quit flag and the
 * device kind. openUrl checks the text with isOpenableUrl, then records it, calls the launcher
 * that was set, or spawns xdg-open, and traces the result whichever branch ran. Spawned openers
 * leave their process ids in launchers_; the next openUrl and the destructor collect those that
 * have ended. The local helpers check characters and make refused text fit for the log and the
 * trace.
 */
#include "platform/app/Application.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace platform {

namespace {

constexpr size_t kMaxUrlLength = 2048;

// The size check comes first so the loop can index both views. The casts keep bytes above 127 from
// reaching tolower as negative values, which is undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The characters a URL may carry unescaped, less the quotes and the dollar sign: the desktop opener is a
// shell script of its own, and a link has no business containing them.
bool isUrlChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':
        case '!':
        case '&':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case '%':
            return true;
        default:
            return false;
    }
}

// A log shows the refused text with its control characters escaped, on one line.
std::string quoted(std::string_view text) {
    // The replace handler substitutes invalid UTF-8, where the default handler would throw; the
    // indent of -1 keeps the result on one line.
    return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// The trace keeps text as JSON, which holds only UTF-8: a refused link's stray bytes are written as \xNN.
std::string traceable(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            // High four bits first: byte 0xC3 becomes \xc3, from hex[12] and hex[3].
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

#ifndef __EMSCRIPTEN__
// Starts the desktop's opener with the link as its one argument: no shell, no waiting.
bool spawnOpener(const std::string& url, std::vector<int>& launchers) {
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly; zero means the opener was started, not that it showed the
    // link.
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return false;
    launchers.push_back(static_cast<int>(pid));
    return true;
}
#endif

}  // namespace

// Compares against devicePlatformName, so both functions share one spelling; `out` is left
// untouched when nothing matches. A new platform has to join this list as well as the switch.
bool parseDevicePlatform(std::string_view text, DevicePlatform& out) {
    static constexpr DevicePlatform all[] = {DevicePlatform::Linux, DevicePlatform::Web,
                                             DevicePlatform::Android, DevicePlatform::Ios};
    for (DevicePlatform p : all) {
        if (equalsIgnoringCase(text, devicePlatformName(p))) {
            out = p;
            return true;
        }
    }
    return false;
}

const char* devicePlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Linux:
            return "linux";
        case DevicePlatform::Web:
            return "web";
        case DevicePlatform::Android:
            return "android";
        case DevicePlatform::Ios:
            return "ios";
    }
    return "linux";
}

Application::Application(Engine& engine)
    : engine_(engine),
#ifdef __EMSCRIPTEN__
      platform_(DevicePlatform::Web)
#else
      platform_(DevicePlatform::Linux)
#endif
{
}

Application::~Application() {
    // Does not wait: an opener still running is left to run.
    reapLaunchers();
}

bool Application::isOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, schemeEnd);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
    for (size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (!isUrlChar(c)) return false;
        // A percent sign needs two hex digits after it. In a link ending in "%4" the sign has i +
        // 2 equal to the size, so the test refuses it before reading past the end.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) return false;
    }
    // A host must follow: the authority runs to the first '/', '?' or '#'; user info ends at its '@'.
    std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' counts: with "a@b/x" after the scheme, the authority is "a@b" and the host is
    // "b".
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty()) return false;
    // A bracket opens an IPv6 literal; a host part that starts with ':', a bare port, is refused
    // here.
    return std::isalnum(static_cast<unsigned char>(host.front())) || host.front() == '[';
}

bool Application::openUrl(std::string_view url) {
    reapLaunchers();
    bool opened = false;
    if (!isOpenableUrl(url)) {
        Log::line("application: refused to open " + quoted(url) +
                  ": only plain http and https links are opened");
    } else if (urlMode_ == UrlMode::Record) {
        recordedUrls_.emplace_back(url);
        opened = true;
    } else if (launcher_) {
        opened = launcher_(std::string(url));
        if (!opened) Log::line("application: could not open " + quoted(url));
    } else {
#ifndef __EMSCRIPTEN__
        opened = spawnOpener(std::string(url), launchers_);
        if (!opened) Log::line("application: could not start xdg-open for " + quoted(url));
#else
        Log::once("application.no-launcher", "application: this build cannot open links");
#endif
    }
    // Refused links are traced too, with opened false.
    engine_.trace().record(events::kUrl, [&] {
        return nlohmann::json{{"url", traceable(url)}, {"opened", opened}};
    });
    return opened;
}

void Application::quit() {
    quitRequested_ = true;
    engine_.trace().record(events::kQuit);
}

void Application::reapLaunchers() {
#ifndef __EMSCRIPTEN__
    std::erase_if(launchers_, [](int pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs, so its id stays for a later call;
        // the exit status itself is not used.
        pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        return r != 0;  // reaped, or no longer ours to wait for
    });
#endif
}

}  // namespace platform
