/*
 * Times env::ReadCMS over a temporary profile folder filled with generated connection files. The
 * folder, the scripted world and the folder reader are made before the timed loop, and the world
 * hands the folder's path on through its USERPROFILE variable. Each pass checks the number of
 * entries found, and the folder is deleted when the benchmark function returns.
 */
#include "env/Cms.h"

#include "env/SystemConnectionFolder.h"
#include "log/MessageSink.h"
#include "support/ScriptedWorld.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace vantrel;

struct IgnoredMessages : log::MessageSink {
    void showMessage(std::string_view) override {}
};

// A profile folder with N connection files of about 40 lines each, the key line last.
class ProfileFolder {
public:
    explicit ProfileFolder(std::size_t files) {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string,
        // which afterwards holds the name of a new folder of its own. The member is set only after
        // that succeeded, so the destructor deletes nothing else.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/cms-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        const auto folder = std::filesystem::path(env::connectionFolderPath(pattern));
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < files; ++i) {
            std::ofstream out(folder / ("conn" + std::to_string(i) + ".cfg"), std::ios::binary);
            for (int line = 0; line < 40; ++line)
                out << "connection.option" << line << "=value " << line << "\r\n";
            // One key line with a different value in each file, so N files must give N entries.
            out << env::kCmsKey << "=CMS_" << i << "\r\n";
        }
    }
    ~ProfileFolder() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The start-up CMS discovery over a real connection folder, in an 8-bit charset.
void BM_ReadCMS(benchmark::State& state) {
    const auto files = static_cast<std::size_t>(state.range(0));
    ProfileFolder profile(files);
    support::ScriptedWorld world;
    world.setApplicationVariable("USERPROFILE", profile.path());
    support::ScriptedFactory factory(world);
    env::SystemConnectionFolder folder("ISO-8859-1");
    IgnoredMessages messages;
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    for (auto _ : state) {
        const auto entries = env::ReadCMS(factory, BOApp, folder, messages);
        if (entries.size() != files)
            state.SkipWithError("wrong number of entries");
        // Drops the calls recorded in this pass, so that they do not pile up from one iteration to
        // the next.
        world.clearCalls();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files));
}
BENCHMARK(BM_ReadCMS)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
