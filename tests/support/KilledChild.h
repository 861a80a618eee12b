#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace support {

// Forks a child that runs `work(reportFd)` (which must not end by itself), kills it with SIGKILL after
// `delay`, and returns what it wrote to `reportFd` before it died: the store tests' way of stopping a
// process at a random point of its saves.
inline std::string KillAfter(const std::function<void(int reportFd)>& work, std::chrono::microseconds delay) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "no fork";
    return {};
  }
  if (child == 0) {
    close(pipeFds[0]);
    work(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(pipeFds[0]);
  return report;
}

}  // namespace support
