// A program run as a child process, as a player or a desktop starts it: its own folder and environment, its output
// gathered line by line with the second each line came, killed if still running when the object goes.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {

// Changes to the child's environment: a value sets the variable, none unsets it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // argv[0] is looked up on PATH unless it holds a "/".
    ChildProcess(const std::vector<std::string>& argv, const Environment& environment, const std::string& folder = ".")
        : start_(Clock::now()) {
        int ends[2];
        if (argv.empty() || pipe(ends) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ends[1], 1);
            dup2(ends[1], 2);
            close(ends[0]);
            if (chdir(folder.c_str()) != 0)
                _exit(127);
            for (const auto& [name, value] : environment)
                value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(ends[1]);
        if (pid_ < 0) {
            close(ends[0]);
            return;
        }
        out_ = ends[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    // Everything written so far.
    const std::string& Output() {
        Gather();
        return output_;
    }
    // The whole lines written so far, each with the second after the start it came.
    const std::vector<std::pair<double, std::string>>& Lines() {
        Gather();
        return lines_;
    }
    // The second the first line holding the text came; negative when none did yet.
    double When(const std::string& text) {
        for (const auto& [t, line] : Lines())
            if (line.find(text) != std::string::npos)
                return t;
        return -1.0;
    }
    bool Running() {
        if (status_ < 0 && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
        }
        Gather();
        return status_ < 0 && pid_ > 0;
    }
    // The exit code once it ended within the time; -1 when it did not end, ended by a signal or never started.
    int Wait(double seconds) {
        WaitFor([&] { return !Running(); }, seconds);
        return !Running() && pid_ > 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    // Polls the condition (gathering output) until it holds or the time is over.
    bool WaitFor(const std::function<bool()>& condition, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (Clock::now() > end)
                return false;
            Gather();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    void Signal(int signal) {
        if (Running())
            kill(pid_, signal);
    }
    pid_t Pid() const { return pid_; }

private:
    void Gather() {
        char buffer[4096];
        ssize_t n;
        while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0) {
            output_.append(buffer, static_cast<size_t>(n));
            partial_.append(buffer, static_cast<size_t>(n));
            const double now = std::chrono::duration<double>(Clock::now() - start_).count();
            for (size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1))
                lines_.push_back({now, partial_.substr(0, end)});
        }
        // The last line, once nothing more can come.
        if (status_ >= 0 && !partial_.empty()) {
            lines_.push_back({std::chrono::duration<double>(Clock::now() - start_).count(), partial_});
            partial_.clear();
        }
    }

    Clock::time_point start_;
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string output_;
    std::string partial_;
    std::vector<std::pair<double, std::string>> lines_;
};

} // namespace e2e
