// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it took until its first top-level
// window was mapped (viewable) on the X display, and the program's resident
// memory a moment later. The program is ended afterwards.
//
//   map_watch <settle-ms> <program> [args...]
//   prints: <milliseconds to viewable> <resident kB>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <settle-ms> <program> [args...]\n", argv[0]);
    return 2;
  }
  const int settleMs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_watch: cannot open the X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = nowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  const int fd = ConnectionNumber(display);
  double mapped = -1;
  while (mapped < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) mapped = nowMs();
    }
    if (mapped >= 0) break;
    if (nowMs() - start > 20000 || waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "map_watch: no window appeared\n");
      kill(child, SIGKILL);
      return 1;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    timeval wait{0, 20000};
    select(fd + 1, &fds, nullptr, nullptr, &wait);
  }
  usleep(static_cast<useconds_t>(settleMs) * 1000);
  const long rss = residentKb(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::printf("%.1f %ld\n", mapped - start, rss);
  XCloseDisplay(display);
  return 0;
}
