/*
 * Walks a short list of folders and returns a read-write stream on the first file it can create,
 * unlink and open.
 */
#include "platform/ScratchFile.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace varnel {

std::FILE* OpenScratchFile(const char* stem) {
    const char* given = std::getenv("TMPDIR");
    for (const char* folder : {given, "/var/tmp", "/tmp"}) {
        if (!folder || !*folder) continue;
        std::string name = std::string(folder) + "/" + stem + "-XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) continue;
        ::unlink(name.c_str());
        // The stream now owns the descriptor, so fclose releases both.
        if (std::FILE* file = ::fdopen(fd, "w+b")) return file;
        ::close(fd);
    }
    return nullptr;
}

}  // namespace varnel
