// Telling whether another session already works in a folder.
#include "session/samefolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/folder_fixture.h"

namespace vorbex::testing {
namespace {

class FolderClaimTest : public FolderTest {};

TEST_F(FolderClaimTest, EachClaimSeesTheOthersUntilTheyAreGivenUp) {
    FolderClaim first, second, third;
    EXPECT_FALSE(first.Take());
    EXPECT_TRUE(second.Take());
    EXPECT_TRUE(third.Take(folder.string()));  // the same folder by another name
    first.Release();
    second.Release();
    EXPECT_FALSE(third.Take());  // alone again
    EXPECT_TRUE(first.Take());
    third.Release();
    first.Release();
    EXPECT_TRUE(FolderEntries().empty());  // nothing is written into the folder
    third.Take();
    std::filesystem::create_directory("sub");
    EXPECT_FALSE(second.Take("sub"));  // another folder
}

TEST_F(FolderClaimTest, AnotherProcessIsSeenAndItsClaimGoesWithItWhenItIsKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderClaim claim;
        claim.Take();
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    FolderClaim mine;
    EXPECT_TRUE(mine.Take());
    mine.Release();
    // A crash gives no chance to clean up; the system drops the lock all the same.
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_FALSE(mine.Take());
}

TEST_F(FolderClaimTest, AFolderThatCannotBeOpenedIsClaimedByNobody) {
    FolderClaim claim;
    EXPECT_FALSE(claim.Take("no-such-folder"));
    EXPECT_FALSE(claim.Take("no-such-folder"));
}

}  // namespace
}  // namespace vorbex::testing
