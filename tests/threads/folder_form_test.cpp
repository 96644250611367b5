// The folder search window's behaviour with its worker and pool threads: rows and progress handed
// to the user-interface thread while the pool still runs, a search stopped half way and another
// started over it, and the form destroyed while one runs. Under ThreadSanitizer anything the
// worker and the user-interface thread share without the run's lock is a reported race.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../unit/fakes/fake_form_host.h"
#include "../unit/tools/drawing_folder.h"
#include "../unit/tools/folder_tree.h"
#include "app/folder_form.h"
#include "app/form1.h"

namespace kevra {
namespace {

TEST(FolderFormThreads, StopRestartAndDestroyWhileThePoolRuns) {
    TFolderTree program("folder_form_threads_program");
    TFolderTree tree("folder_form_threads");
    testing::WriteMixedFolder(tree);
    for (int i = 0; i < 200; ++i)
        tree.Write("many/" + std::to_string(i) + ".txt",
                   testing::ExchangeFileOf(std::vector<std::string>(1 + i % 7, "洋室")));
    testing::FakeFormHost host;
    auto form = std::make_unique<TForm1>(host);
    host.form = form.get();
    form->ProgramFile = (program.root() / "kevra.exe").u16string();
    form->FormCreate();
    form->FormShow();
    form->OpenFolderSearch();
    TFolderForm& folder = *form->FolderForm();
    folder.Jobs = 4;
    host.folder.folder = tree.root().u16string();
    host.folder.keyword = u"洋室";
    host.folder.exact = false;

    // Pumped while the pool runs, stopped half way, started again over a running search.
    folder.StartClick();
    ASSERT_TRUE(host.folder.PumpUntil([&] { return host.folder.rows.size() >= 5; }));
    folder.StopClick();
    ASSERT_TRUE(host.folder.PumpUntil([&] { return !folder.Running(); }));
    folder.StartClick();
    folder.StartClick();
    ASSERT_TRUE(host.folder.PumpUntil([&] { return !folder.Running(); }));
    // The many files, house.jww and plan.txt; then cut.jww and empty.jww, which cannot be read.
    ASSERT_EQ(host.folder.rows.size(), 204u);
    EXPECT_TRUE(host.folder.rows[202].unreadable && host.folder.rows[203].unreadable);
    EXPECT_EQ(host.folder.status,
              u"検索 204 件、該当 202 件、読めない 2 件");  // cut.jww, empty.jww

    // Gone while a search runs: its threads are joined, what it posted does nothing.
    folder.StartClick();
    form.reset();
    host.folder.Pump();
}

}  // namespace
}  // namespace kevra
