// services.cpp - the operating-system services behind the platform header:
// sleeping and the clock (through the host; a clock reading is recorded
// when a session is), syncing files and replacing them safely, and the
// writer of the game's state for a test host.  The storage folder is
// storage.cpp's.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host.h"

namespace {
StateWriter stateWriter = nullptr;
}  // namespace

void SleepNanoseconds(long long nanoseconds) {
    if (nanoseconds > 0) HostSleep(nanoseconds);
}

long long ClockSeconds() {
    long long seconds = HostClockSeconds();
    RecordClock(seconds);
    return seconds;
}

int SyncFile(std::FILE* file) {
    if (std::fflush(file) != 0) return -1;
    return fsync(fileno(file)) == 0 ? 0 : -1;
}

namespace {

// A name beside `path` that this process has not used before: the process,
// a running count and the clock's nanoseconds.
std::string TemporaryName(const std::string& path) {
    static unsigned long long count = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%llu.%ld", static_cast<long>(getpid()), ++count,
                  static_cast<long>(now.tv_nsec));
    return path + suffix;
}

// Creates a file for writing under a name that did not exist: exclusive
// creation never opens an existing file and never follows a link.  A name
// that is taken is skipped for another.  The descriptor, or -1.
int CreateFreshFile(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(path);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Forces the folder holding `path` to the medium, so that a rename in it
// survives a power loss.  Where the folder cannot be synced the rename has
// still happened; there is nothing more to do.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

int ReplaceFileSafely(const std::string& path, FileBodyWriter writer) {
    std::string temporary;
    int fd = CreateFreshFile(path, temporary);
    if (fd < 0) return FileNotCreated;
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return FileNotCreated;
    }
    bool written = writer(file) && std::ferror(file) == 0 && SyncFile(file) == 0;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
        SyncFolderOf(path);
        return FileReplaced;
    }
    unlink(temporary.c_str());
    return FileNotWritten;
}

void SetStateWriter(StateWriter writer) { stateWriter = writer; }

StateWriter CurrentStateWriter() { return stateWriter; }
