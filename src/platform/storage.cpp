// storage.cpp - the storage folder that stands for the device's
// "/mnt/ext1" on a host: where it is, making it, and mapping a path of the
// device into it.  It calls nothing else of the platform; the recording and
// the hosts read it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/host.h"

namespace {
std::string storageRoot;
const char deviceRoot[] = "/mnt/ext1";
}  // namespace

void SetStorageRoot(const std::string& folder) { storageRoot = folder; }

const std::string& StorageRoot() { return storageRoot; }

std::string DefaultStorageRoot() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/vorlix/ext1";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/vorlix/ext1";
}

bool PrepareStorageRoot() {
    std::error_code error;
    std::filesystem::create_directories(storageRoot + "/system", error);
    if (error) {
        std::fprintf(stderr, "vorlix: cannot create the storage folder %s/system: %s\n", storageRoot.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

std::string HostPath(const std::string& devicePath) {
    size_t rootLength = sizeof deviceRoot - 1;
    if (devicePath.compare(0, rootLength, deviceRoot) == 0 &&
        (devicePath.size() == rootLength || devicePath[rootLength] == '/'))
        return storageRoot + devicePath.substr(rootLength);
    return devicePath;
}
