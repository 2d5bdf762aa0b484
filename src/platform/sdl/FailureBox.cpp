#include "FailureBox.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace VuroZiv::Platform {

namespace {

// Bytes of the UTF-8 sequence that starts with lead, and the columns its character takes.
void measure(unsigned char lead, std::size_t& bytes, int& columns) {
    if (lead < 0x80) {
        bytes = 1;
        columns = 1;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        bytes = 4;
        columns = 2;
    } else if (lead >= 0xE0) {
        bytes = lead < 0xF0 ? 3 : 1;
        columns = lead < 0xF0 ? 2 : 1;
    } else if (lead >= 0xC0) {
        bytes = 2;
        columns = 1;
    } else {
        bytes = 1; // a stray continuation byte
        columns = 1;
    }
}

void wrapLine(std::string_view line, int columns, std::string& out) {
    while (!line.empty()) {
        int width = 0;
        std::size_t end = 0;   // the bytes that fit
        std::size_t space = 0; // a break at a space: the line ends before it, the next starts after it
        int spaceWidth = 0;
        std::size_t other = 0; // a break after '/' or ',', or before a wide character
        while (end < line.size()) {
            std::size_t bytes;
            int taken;
            measure(static_cast<unsigned char>(line[end]), bytes, taken);
            bytes = std::min(bytes, line.size() - end);
            if (width + taken > columns) {
                break;
            }
            if (line[end] == ' ' && end > 0) {
                space = end;
                spaceWidth = width;
            } else if (taken == 2 && end > 0) {
                other = end;
            }
            width += taken;
            end += bytes;
            if (line[end - 1] == '/' || line[end - 1] == ',') {
                other = end;
            }
        }
        if (end == line.size()) {
            out.append(line);
            return;
        }
        if (end == 0) {
            // Narrower than one character: it goes on a line of its own.
            std::size_t bytes;
            int taken;
            measure(static_cast<unsigned char>(line[0]), bytes, taken);
            end = std::min(bytes, line.size());
        }
        std::size_t next;
        if (space > 0 && (spaceWidth * 2 > columns || space >= other)) {
            next = space + 1;
            end = space;
        } else if (other > 0) {
            next = end = other;
        } else {
            next = end;
        }
        out.append(line.substr(0, end));
        line.remove_prefix(next);
        if (!line.empty()) {
            out += '\n';
        }
    }
}

// The signal side of the box's wait: the handler wakes the wait through a pipe, so that a signal between the
// check of the flag and the wait is not lost.
int gWake[2] = {-1, -1};
std::atomic<bool> gSignalled{false};
void (*gHandler)(int) = nullptr;

void onTerminationSignal(int signal) {
    const int saved = errno;
    gSignalled.store(true, std::memory_order_relaxed);
    if (gHandler) {
        gHandler(signal);
    }
    if (gWake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(gWake[1], &byte, 1);
    }
    errno = saved;
}

constexpr int TERMINATION_SIGNALS[] = {SIGHUP, SIGTERM, SIGINT};

// In the box's own process: nothing of the game's is touched. Every descriptor but the one telling the game
// that the box is gone is closed first, so that the calls SDL makes around a box (the cursor, the focus) fail
// instead of writing into the game's display connection.
[[noreturn]] void runBox(const char* caption, const char* text, SDL_Window* owner, int gone, pid_t game) {
    for (int signal : TERMINATION_SIGNALS) {
        std::signal(signal, SIG_DFL);
    }
    // A game killed outright (SIGKILL) takes its box with it: the hang-up this process then gets ends its
    // whole group, SDL's own box process included.
    std::signal(SIGHUP, [](int) { kill(0, SIGTERM); });
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (getppid() != game) {
        _exit(0);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (gone != 3) {
        dup2(gone, 3);
    }
    closefrom(4);
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owner);
    _exit(shown == 0 ? 0 : 1);
}

} // namespace

std::string wrapBoxText(std::string_view text, int columns) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (;;) {
        const std::size_t end = text.find('\n');
        wrapLine(text.substr(0, end), std::max(columns, 1), out);
        if (end == std::string_view::npos) {
            return out;
        }
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

void catchTerminationSignals(void (*handler)(int)) {
    static bool caught = false;
    if (caught) {
        return;
    }
    caught = true;
    gHandler = handler;
    if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        gWake[0] = gWake[1] = -1;
    }
    struct sigaction action = {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : TERMINATION_SIGNALS) {
        sigaction(signal, &action, nullptr);
    }
}

bool showBoxUntilSignalled(const char* caption, const char* text, SDL_Window* owner) {
    const std::string wrapped = wrapBoxText(text);
    if (gWake[0] < 0) {
        // No way to hear a signal while waiting: the box blocks as SDL's always does.
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, wrapped.c_str(), owner) == 0;
    }
    if (gSignalled.load(std::memory_order_relaxed)) {
        return false; // asked to end already: nobody waits for a box
    }
    int gone[2];
    if (pipe2(gone, O_CLOEXEC) != 0) {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, wrapped.c_str(), owner) == 0;
    }
    const pid_t game = getpid();
    const pid_t box = fork();
    if (box == 0) {
        setpgid(0, 0);
        close(gone[0]);
        runBox(caption, wrapped.c_str(), owner, gone[1], game);
    }
    close(gone[1]);
    if (box < 0) {
        close(gone[0]);
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, wrapped.c_str(), owner) == 0;
    }
    // Also here, so that the group exists before a signal could ask to end it.
    setpgid(box, box);
    bool signalled = false;
    for (;;) {
        if (gSignalled.load(std::memory_order_relaxed)) {
            signalled = true;
            break;
        }
        pollfd waits[2] = {{gone[0], POLLIN, 0}, {gWake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        if (waits[0].revents != 0) {
            break; // the box's process and whatever it started are gone
        }
        char drained[16];
        while (read(gWake[0], drained, sizeof drained) > 0) {
        }
    }
    close(gone[0]);
    if (signalled) {
        // The whole group: SDL may show the box from a process of its own beneath this one.
        kill(-box, SIGTERM);
    }
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    return signalled || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace VuroZiv::Platform
