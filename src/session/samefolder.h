// Whether another session already works in a folder. Each desktop session
// holds a shared lock on the folder itself while it runs: nothing is written
// into the folder, and the lock goes with its process, so a crash leaves
// nothing stale behind.
#pragma once

#include <string>

namespace vorbex {

class FolderClaim {
public:
    FolderClaim() = default;
    ~FolderClaim() { Release(); }
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // Claims `folder` (an earlier claim of this object is given up first).
    // True when another claim, of any process, already holds it. Where the
    // folder or the system allows no such lock, false and nothing is held.
    bool Take(const std::string& folder = ".");
    void Release();

private:
    int fd_ = -1;
};

}  // namespace vorbex
