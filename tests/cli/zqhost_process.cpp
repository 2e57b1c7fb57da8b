/*
 * Forks the zqhost binary with prepared standard streams, environment and limits, and turns its
 * output and wait status into a RunResult. spawn does all the child's setup between fork and exec
 * and hands back the pid with the read ends of two pipes. finish takes these three, empties the
 * pipes and then reaps the child. runZqhost does both steps in one call, while RunningZqhost keeps
 * pid and pipes between them, so that a test can send a signal in the meantime.
 */
#include "cli/zqhost_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace clitest {
namespace {

constexpr uid_t NOBODY = 65534;

// Reads both pipes to their ends, whichever fills first.
void drain(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // Once the child closes its end, a pipe may report POLLHUP without POLLIN. Testing
            // POLLIN alone would miss the end of the stream and loop forever.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, (size_t)got);
            } else {
                close(fds[i].fd);
                // poll passes over entries with a negative descriptor, so the array keeps its
                // shape while the other pipe is read on.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

pid_t spawn(const std::vector<std::string>& arguments, const RunOptions& options, int* outFd, int* errFd)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    // Standard input comes from an anonymous file holding the bytes, so no
    // writer has to keep pace with the child.
    int in = memfd_create("zqhost-stdin", MFD_CLOEXEC);
    if (in < 0)
        throw std::runtime_error("memfd_create failed");
    for (size_t done = 0; done < options.standardInput.size();) {
        ssize_t wrote = write(in, options.standardInput.data() + done, options.standardInput.size() - done);
        if (wrote <= 0)
            throw std::runtime_error("cannot fill standard input");
        done += (size_t)wrote;
    }
    // The child inherits the file offset along with the descriptor; without the rewind it would
    // start at the end and read nothing.
    lseek(in, 0, SEEK_SET);
    std::string binary = zqhostBinary().string();
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // dup2 leaves the copies without close-on-exec, so streams 0, 1 and 2 survive execv while
        // the original descriptors vanish there.
        dup2(in, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (const auto& [name, value] : options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        // Removal comes after setting, so a name given in both options ends up unset.
        for (const std::string& name : options.unsetEnvironment)
            unsetenv(name.c_str());
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(126);
        if (options.fileSizeLimit) {
            // The program sees EFBIG as a full disk would give ENOSPC;
            // SIGXFSZ is ignored so that the write fails instead of killing.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{(rlim_t)*options.fileSizeLimit, (rlim_t)*options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.dropToNobody && geteuid() == 0) {
            // The group goes first: after setuid the process would no longer have the right to
            // change it.
            if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
                _exit(126);
        }
        std::vector<char*> pointers;
        for (std::string& a : argv)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
        execv(binary.c_str(), pointers.data());
        // Reached only when execv fails. Status 127 then tells a binary that did not start from
        // the setup failures above, which give 126.
        _exit(127);
    }
    // While the parent holds a write end, the pipe never reports its end and drain would not
    // return.
    close(out[1]);
    close(err[1]);
    close(in);
    *outFd = out[0];
    *errFd = err[0];
    return pid;
}

RunResult finish(pid_t pid, int outFd, int errFd)
{
    RunResult result;
    // Reading comes before waitpid, because a child blocked on a full pipe would never exit.
    drain(outFd, errFd, result.out, result.err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

}  // namespace

std::filesystem::path zqhostBinary()
{
    return std::filesystem::path(ZQ_BINARY_DIR) / "host" / "zqhost";
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

RunResult runZqhost(const std::vector<std::string>& arguments, const RunOptions& options)
{
    int outFd = -1, errFd = -1;
    pid_t pid = spawn(arguments, options, &outFd, &errFd);
    return finish(pid, outFd, errFd);
}

RunningZqhost::RunningZqhost(const std::vector<std::string>& arguments, const RunOptions& options)
{
    pid_ = spawn(arguments, options, &outFd_, &errFd_);
}

RunningZqhost::~RunningZqhost()
{
    // A test that leaves early still reaps its child here: SIGKILL makes the pipes end, and wait
    // then closes them and collects the status, which is thrown away.
    if (!waited_) {
        kill(pid_, SIGKILL);
        wait();
    }
}

void RunningZqhost::interrupt()
{
    kill(pid_, SIGINT);
}

RunResult RunningZqhost::wait()
{
    // Set before finish, so the destructor does not signal a pid that has already been reaped.
    waited_ = true;
    return finish(pid_, outFd_, errFd_);
}

}  // namespace clitest
