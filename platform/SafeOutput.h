#pragma once
// Writing a file without harming what stands at its path.
//
// - A regular file (or none yet) is written into an unnamed temporary file in the
//   target's own folder (O_TMPFILE; where the file system has none, a uniquely named
//   one created exclusively), given the target's permission bits (and owner and group
//   when we may), flushed and synced, then linked into place: at the target's name
//   when no file stands there, else at a unique name beside it that is renamed over
//   the target. The folder is synced last. Until commit() the target is untouched; a
//   failure removes the temporary file, and a process killed while it writes leaves
//   none (with the named fallback, killed before commit, it leaves ".varnel-XXXXXXXX").
// - A symlink is followed (through every link of a chain, dangling or not) and the
//   file it names is saved that way; the link stays a link.
// - A FIFO or a character device, and "-" (standard output), get the bytes written
//   straight into them.
// - A directory or any other kind of file is refused, and so is a file or a folder
//   that no one may write (permission bits without any write bit), even for root.
// - A file with more than one hard link is replaced like any other: its other names
//   keep the previous content. Writing in place would keep the link but lose the
//   guarantee that a failed save leaves the previous file as it was.
//
// Every failure throws Failure(failText) whose detail() reads "PATH: reason".
#include <cstddef>
#include <string>

namespace varnel {

class SafeOutput {
public:
    SafeOutput(const std::string& path, std::string failText);
    ~SafeOutput();  // an output that was not committed is discarded
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    void write(const void* data, std::size_t size);
    // Puts everything written in place (see above); throws Failure when it could not.
    void commit();

    // True when the bytes go straight into a stream (FIFO, device, standard output).
    bool direct() const { return direct_; }

private:
    [[noreturn]] void fail(int error, const std::string& why = {});
    void discard();
    bool nameUnnamed();  // true when it linked the file at the target itself

    std::string path_;      // as given, for the messages
    std::string failText_;
    std::string target_;    // the file that takes the bytes (links resolved)
    std::string temp_;      // the named temporary file beside it, while there is one
    int fd_ = -1;
    bool unnamed_ = false;  // fd_ is an unnamed file, linked into place by commit()
    bool existed_ = false;  // a file stood at the target when the output began
    bool direct_ = false;
    bool ownFd_ = true;
};

// Whether saves may write unnamed temporary files (the default); off, every save takes
// the named fallback of the file systems without them (for the tests of that path).
void SetUnnamedTemporaries(bool allowed);

// Writes the bytes to the path as above in one go.
void SaveBytes(const std::string& path, const void* data, std::size_t size, const std::string& failText);

}  // namespace varnel
