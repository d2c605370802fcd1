#include "EngineFixture.h"

#include "reportapp/local/AtomicFile.h"

#include <gmock/gmock.h>

#include <fstream>

namespace vantrel::testing {
namespace {

using reportapp::local::AtomicFile;
using ::testing::ElementsAre;

class AtomicFileTest : public EngineFixture {};

TEST_F(AtomicFileTest, AnUncommittedFileLeavesTheTargetAndNoTemporaryFile) {
    write("out/Sales.txt", "old");
    {
        AtomicFile file(at("out/Sales.txt"));
        std::ofstream(file.temporaryPath()) << "half written";
        EXPECT_THAT(filesIn("out").size(), 2u);
    }
    EXPECT_EQ(read("out/Sales.txt"), "old");
    EXPECT_THAT(filesIn("out"), ElementsAre("Sales.txt"));
}

TEST_F(AtomicFileTest, CommitReplacesTheTarget) {
    write("out/Sales.txt", "old");
    AtomicFile file(at("out/Sales.txt"));
    EXPECT_EQ(std::filesystem::path(file.temporaryPath()).parent_path(), m_folder / "out");
    std::ofstream(file.temporaryPath()) << "new";
    file.commit();
    EXPECT_EQ(read("out/Sales.txt"), "new");
    EXPECT_THAT(filesIn("out"), ElementsAre("Sales.txt"));
}

} // namespace
} // namespace vantrel::testing
