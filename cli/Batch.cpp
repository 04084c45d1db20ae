// Batch runs: one command over several inputs (-O DIR, --jobs N). Each input runs in a
// child process of varnel-cli itself, started with the command line a single run of
// that input would have. The engine keeps process-wide state (the dither generator,
// the reading modes, the active record, the installed message and progress services),
// so two inputs cannot share one process at once; a child per input also gives each
// output exactly the bytes of a single run, keeps one input's failure or exhausted
// memory away from the others, and hands its memory back when it ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>

#include "cli/Cli.h"

extern char** environ;

namespace varnel::cli {

namespace {

namespace fs = std::filesystem;

std::string& BatchProgramPath() {
    static std::string path;
    return path;
}

struct Job {
    std::string input, output;
    std::FILE* out = nullptr;  // the child's standard output and error, replayed when it ends
    std::FILE* err = nullptr;
};

// The options every child gets: the batch's own, less -O and --jobs, each as --name=value
// so that a value starting with '-' stays a value.
std::vector<std::string> SharedArguments(const Command& command, const Invocation& args) {
    std::vector<std::string> shared{"varnel-cli", command.name};
    for (const auto& [name, value] : args.values)
        if (name != "jobs") shared.push_back("--" + name + "=" + value);
    // A child's progress would only be replayed once it has ended.
    for (const auto& flag : args.flags)
        if (flag != "progress") shared.push_back("--" + flag);
    return shared;
}

// DIR/<input stem>.<command><extension>, refused when two inputs would share one output
// or an output would overwrite an input.
std::vector<std::string> OutputNames(const Command& command, const Invocation& args) {
    std::vector<std::string> outputs;
    if (!*command.outputExtension) return std::vector<std::string>(args.inputs.size());
    std::map<fs::path, std::string> taken;
    for (const auto& input : args.inputs) {
        const fs::path stem = fs::path(input).stem();
        if (stem.empty()) throw UsageError{"cannot name an output after " + input};
        const fs::path output = fs::path(*args.outputDir) / (stem.string() + "." + command.name + command.outputExtension);
        auto [known, added] = taken.emplace(fs::weakly_canonical(output), input);
        if (!added) throw UsageError{known->second + " and " + input + " would both write " + output.string()};
        outputs.push_back(output.string());
    }
    for (const auto& input : args.inputs)
        if (auto clash = taken.find(fs::weakly_canonical(input)); clash != taken.end())
            throw UsageError{"the output of " + clash->second + " would overwrite the input " + input};
    return outputs;
}

std::FILE* CaptureFile() {
    std::FILE* file = std::tmpfile();
    if (file) fcntl(fileno(file), F_SETFD, FD_CLOEXEC);
    return file;
}

// Starts the child of one input; the error number when it cannot be started.
int Start(const std::vector<std::string>& shared, Job& job, pid_t& pid) {
    std::vector<std::string> arguments = shared;
    if (!job.output.empty()) arguments.insert(arguments.end(), {"-o", job.output});
    arguments.insert(arguments.end(), {"--", job.input});
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    job.out = CaptureFile();
    job.err = CaptureFile();
    if (!job.out || !job.err) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(job.out), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(job.err), STDERR_FILENO);
    const int failed = posix_spawn(&pid, BatchProgramPath().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

void Replay(std::FILE*& file, std::ostream& stream) {
    if (!file) return;
    std::rewind(file);
    char buffer[8192];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        stream.write(buffer, static_cast<std::streamsize>(n));
    std::fclose(file);
    file = nullptr;
}

// The child's exit status as varnel-cli's own: a child ended by a signal failed.
int StatusOf(int wait, std::string& how) {
    if (WIFEXITED(wait)) {
        how = "exit status " + std::to_string(WEXITSTATUS(wait));
        return WEXITSTATUS(wait);
    }
    how = "ended by signal " + std::to_string(WTERMSIG(wait));
    return kExitFailed;
}

}  // namespace

void SetBatchProgram(std::string path) { BatchProgramPath() = std::move(path); }

int RunBatch(const Command& command, const Invocation& args, std::ostream& out, std::ostream& err) {
    if (args.inputs.empty()) throw UsageError{"missing INPUT"};
    for (const auto& input : args.inputs)
        if (input == "-") throw UsageError{"standard input (-) cannot be one of several inputs"};
    const std::size_t jobs = static_cast<std::size_t>(args.integer("jobs", 1, 1024).value_or(1));
    const std::vector<std::string> outputs = OutputNames(command, args);
    if (BatchProgramPath().empty()) {
        err << "varnel-cli: batch runs need the varnel-cli program\n";
        return kExitFailed;
    }
    if (args.outputDir) {
        std::error_code error;
        fs::create_directories(*args.outputDir, error);
        if (error) {
            err << "varnel-cli: cannot make the folder " << *args.outputDir << ": " << error.message() << '\n';
            return kExitFailed;
        }
    }

    const std::vector<std::string> shared = SharedArguments(command, args);
    const bool quiet = args.flag("quiet");
    std::map<pid_t, Job> running;
    std::size_t next = 0;
    int worst = kExitOk;
    auto report = [&](Job& job, int status, const std::string& how) {
        Replay(job.out, out);
        Replay(job.err, err);
        if (status != kExitOk)
            err << "varnel-cli: " << job.input << ": failed (" << how << ")\n";
        else if (!quiet)
            err << "varnel-cli: " << job.input << (job.output.empty() ? "" : " -> " + job.output) << ": done\n";
        // A usage error would repeat for every input: it ends the batch.
        if (status == kExitUsage || worst == kExitUsage)
            worst = kExitUsage;
        else if (status != kExitOk)
            worst = kExitFailed;
    };
    while (next < args.inputs.size() || !running.empty()) {
        while (running.size() < jobs && next < args.inputs.size() && worst != kExitUsage) {
            Job job{args.inputs[next], outputs[next]};
            ++next;
            pid_t pid = -1;
            if (const int error = Start(shared, job, pid)) {
                report(job, kExitFailed, std::string("cannot start: ") + std::strerror(error));
                continue;
            }
            running.emplace(pid, std::move(job));
        }
        if (running.empty()) break;
        int wait = 0;
        const pid_t pid = waitpid(-1, &wait, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto done = running.find(pid);
        if (done == running.end()) continue;
        std::string how;
        const int status = StatusOf(wait, how);
        report(done->second, status, how);
        running.erase(done);
    }
    return worst;
}

}  // namespace varnel::cli
