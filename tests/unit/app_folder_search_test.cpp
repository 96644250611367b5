// The folder search window through the fake hosts: the rows and counts of a search over a real
// folder on worker threads, the options, sorting by column, stopping, closing and a new search
// while one runs (the worker joined, no task of an old search showing), a double-click opening the
// drawing in the main window with its hits, the ways the window opens, and its settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/datfile.h"
#include "app/file_search.h"
#include "app/folder_form.h"
#include "app/folderdat.h"
#include "app/form1.h"
#include "app/openfile.h"
#include "app/search.h"
#include "fakes/fake_form_host.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"
#include "tools/drawing_folder.h"
#include "tools/folder_tree.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;
using testing::FakeFolderHost;
using testing::FakeFormHost;

// An exchange file with one text 洋室 and two dimensions whose text is 洋室.
const std::string kDimsFile =
    "\xEF\xBB\xBFhq\r\nlg0\r\nch 0 0 100 0 \"洋室\r\n"
    "msg\r\n 0 -10 100 -10\r\ncs 50 -9 10 0 \"洋室\r\nmsg\r\n 0 -20 100 -20\r\ncs 50 -19 10 0 "
    "\"洋室\r\n";

class FolderSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        program_ = std::make_unique<TFolderTree>(std::string("folder_prog_") + info->name());
        tree_ = std::make_unique<TFolderTree>(std::string("folder_") + info->name());
        // The mixed folder of kevra-find's tests, and a file with dimension hits.
        testing::WriteMixedFolder(*tree_);
        tree_->Write("z/dims.txt", kDimsFile);
        form_ = std::make_unique<TForm1>(host_);
        host_.form = form_.get();
        form_->ProgramFile = (program_->root() / "kevra.exe").u16string();
    }
    void TearDown() override { form_.reset(); }

    void Start(std::vector<std::u16string> args = {}) {
        form_->Arguments = std::move(args);
        form_->FormCreate();
        form_->FormShow();
        form_->PaintBox1Paint();
    }
    std::u16string Root() const { return tree_->root().u16string(); }
    TFolderForm& Folder() { return *form_->FolderForm(); }
    FakeFolderHost& Window() { return host_.folder; }
    // Types into the window's fields, presses 検索 and waits for the end of the search.
    void Search(std::u16string_view keyword, bool exact = false, bool wildcard = false) {
        Window().folder = Root();
        Window().keyword = keyword;
        Window().exact = exact;
        Window().wildcard = wildcard;
        Folder().StartClick();
        ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    }
    // The names and counts of the rows as shown.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const TFolderRow& r : host_.folder.rows) {
            const std::u16string n = r.name;
            out.push_back(std::string(n.begin(), n.end()) + " " +
                          (r.unreadable ? std::string("unreadable")
                                        : std::to_string(r.texts) + " " + std::to_string(r.dims)));
        }
        return out;
    }

    FakeFormHost host_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TFolderTree> program_, tree_;
};

using Rows = std::vector<std::string>;

// The report list while the main window's wildcard switch is on: lines, then the line saying so.
std::vector<std::u16string> WildcardOn(std::vector<std::u16string> lines) {
    lines.emplace_back(kWildcardOnText);
    return lines;
}

TEST_F(FolderSearchTest, EachFileWithHitsIsARowWithItsCountsAndTheSummarySaysWhatWasSearched) {
    Start();
    form_->OpenFolderSearch();
    ASSERT_TRUE(Window().shown);
    struct Case {
        const char16_t* keyword;
        bool exact, wildcard;
        Rows rows;
        std::u16string status;
    };
    const Case cases[] = {
        // Five files searched (the empty text and the note are no drawings), the cut one and the
        // empty drawing unreadable: rows of their own under the others.
        {u"洋室",
         false,
         false,
         {"house.jww 1 0", "plan.txt 2 0", "dims.txt 1 2", "cut.jww unreadable",
          "empty.jww unreadable"},
         u"検索 5 件、該当 3 件、読めない 2 件"},
        {u"洋室",
         true,
         false,
         {"house.jww 1 0", "dims.txt 1 2", "cut.jww unreadable", "empty.jww unreadable"},
         u"検索 5 件、該当 2 件、読めない 2 件"},
        // The pattern as kevra-find --wildcard reads it: "洋　室 (2)" matches without its blank.
        {u"洋室 (#)",
         false,
         true,
         {"plan.txt 2 0", "cut.jww unreadable", "empty.jww unreadable"},
         u"検索 5 件、該当 1 件、読めない 2 件"},
        {u"洋室 (#)",
         false,
         false,
         {"cut.jww unreadable", "empty.jww unreadable"},
         u"検索 5 件、該当 0 件、読めない 2 件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.keyword).size());
        Search(c.keyword, c.exact, c.wildcard);
        EXPECT_EQ(Shown(), c.rows);
        EXPECT_EQ(Window().status, c.status);
        EXPECT_FALSE(Window().running);
        EXPECT_EQ(Window().done, 9u);
        EXPECT_EQ(Window().total, 9u);
    }
    // A row's path is the whole of it.
    Search(u"洋室 (#)", false, true);
    EXPECT_EQ(Folder().RowPath(0), (tree_->root() / "plan.txt").u16string());
}

TEST_F(FolderSearchTest, ColumnsSortNumbersAsNumbersASecondClickReversesAndNewRowsKeepTheOrder) {
    Start();
    form_->OpenFolderSearch();
    // Chosen before the search: the rows arrive in it.
    Folder().ColumnClick(2);
    Folder().ColumnClick(2);
    Search(u"洋室");
    // The files that could not be read stay under the others, sorted among themselves.
    const std::string cut = "cut.jww unreadable", empty = "empty.jww unreadable";
    EXPECT_EQ(Shown(), (Rows{"plan.txt 2 0", "house.jww 1 0", "dims.txt 1 2", cut, empty}));
    EXPECT_TRUE(Folder().SortDescending());
    struct Case {
        int column;
        Rows rows;
    };
    const Case cases[] = {
        // Ties keep the order of paths.
        {2, {"house.jww 1 0", "dims.txt 1 2", "plan.txt 2 0", cut, empty}},
        {3, {"house.jww 1 0", "plan.txt 2 0", "dims.txt 1 2", cut, empty}},
        {3, {"dims.txt 1 2", "house.jww 1 0", "plan.txt 2 0", cut, empty}},
        {0, {"dims.txt 1 2", "house.jww 1 0", "plan.txt 2 0", cut, empty}},
        {0, {"plan.txt 2 0", "house.jww 1 0", "dims.txt 1 2", empty, cut}},
        // root, root/a, root/z; then root, root/a
        {1, {"plan.txt 2 0", "house.jww 1 0", "dims.txt 1 2", empty, cut}},
    };
    for (const Case& c : cases) {
        Folder().ColumnClick(c.column);
        EXPECT_EQ(Shown(), c.rows) << c.column;
    }
    // The double-click takes the row as shown.
    EXPECT_EQ(Folder().RowPath(2), (tree_->root() / "z" / "dims.txt").u16string());
}

TEST_F(FolderSearchTest, AnEmptyFieldOrAMissingFolderOnlySaysSo) {
    Start();
    form_->OpenFolderSearch();
    struct Case {
        std::u16string folder, keyword, status;
        bool wildcard = false;
    };
    const Case cases[] = {
        {u"", u"洋室", std::u16string(kFolderNoFolderText)},
        {Root() + u"/none", u"洋室", std::u16string(kFolderMissingText) + Root() + u"/none"},
        {Root(), u"", std::u16string(kFolderNoKeywordText)},
        // A wildcard pattern one unit over the limit; the same keyword searched literally is
        // taken (it finds nothing, but runs).
        {Root(), std::u16string(kMaxWildcardUnits + 1, u'?'), std::u16string(kPatternTooLongText),
         true},
    };
    for (const Case& c : cases) {
        Window().folder = c.folder;
        Window().keyword = c.keyword;
        Window().wildcard = c.wildcard;
        Folder().StartClick();
        EXPECT_EQ(Window().status, c.status);
        EXPECT_FALSE(Folder().Running());
        EXPECT_EQ(Window().Posted(), 0);
    }
    // A pattern at the limit is searched, and so is the long one taken literally.
    Search(std::u16string(kMaxWildcardUnits, u'?'), false, true);
    EXPECT_EQ(Window().status.substr(0, 2), u"検索");
    Search(std::u16string(kMaxWildcardUnits + 1, u'?'), false, false);
    EXPECT_EQ(Window().status.substr(0, 2), u"検索");
}

// The main window refuses an over-long pattern handed to it as the folder window does; it opens
// the drawing and says so in the report list instead of counts.
TEST_F(FolderSearchTest, TheMainWindowRefusesAPatternTooLongAsWell) {
    Start();
    const std::u16string plan = (tree_->root() / "plan.txt").u16string();
    form_->OpenFoundDrawing(plan, std::u16string(kMaxWildcardUnits + 1, u'*'), false, true);
    EXPECT_EQ(host_.caption, u"plan.txt - Kevra－文字探し");
    EXPECT_EQ(host_.reportLines, WildcardOn({std::u16string(kPatternTooLongText)}));
    form_->OpenFoundDrawing(plan, u"洋室*", false, true);
    EXPECT_EQ(host_.reportLines, WildcardOn(SearchReportLines(2, 0)));
    // So does its own search command, the pattern having come with the drawing.
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines, WildcardOn(SearchReportLines(2, 0)));
    host_.keywordText = std::u16string(kMaxWildcardUnits + 1, u'*');
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines, WildcardOn({std::u16string(kPatternTooLongText)}));
}

// A folder of many small drawings, so that a search is still running when it is stopped.
void WriteManyFiles(const TFolderTree& tree, int n) {
    const std::string file = testing::ExchangeFileOf({"洋室", "居間"});
    for (int i = 0; i < n; ++i) tree.Write("many/" + std::to_string(i) + ".txt", file);
}

TEST_F(FolderSearchTest, StopEndsTheSearchWithItsThreadsJoinedAndSaysSo) {
    WriteManyFiles(*tree_, 1500);
    Start();
    form_->OpenFolderSearch();
    Folder().Jobs = 1;
    Window().folder = Root();
    Window().keyword = u"洋室";
    Folder().StartClick();
    EXPECT_TRUE(Window().running);
    EXPECT_TRUE(form_->FolderForm()->KeyDown(vkEscape, 0));  // Escape is 中止 while it runs
    EXPECT_EQ(Window().status, kFolderStoppingText);
    EXPECT_TRUE(Window().shown);
    ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    EXPECT_FALSE(Window().running);
    EXPECT_EQ(Window().status.substr(0, 6), u"中止しました");
    EXPECT_LT(Window().rows.size(), 1500u);
    // Nothing more comes once it has ended; Escape now closes the window.
    const int posted = Window().Posted();
    EXPECT_EQ(Window().Pump(), 0);
    EXPECT_EQ(Window().Posted(), posted);
    EXPECT_TRUE(Folder().KeyDown(vkEscape, 0));
    EXPECT_FALSE(Window().shown);
}

TEST_F(FolderSearchTest, ANewSearchStopsTheOldOneWhoseResultsNeverShow) {
    WriteManyFiles(*tree_, 1500);
    TFolderTree small("folder_small");
    small.Write("only.txt", testing::ExchangeFileOf({"洋室"}));
    Start();
    form_->OpenFolderSearch();
    Window().folder = Root();
    Window().keyword = u"洋室";
    Folder().StartClick();
    Window().folder = small.root().u16string();
    Folder().StartClick();  // the first search's threads are joined before the second starts
    ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    EXPECT_EQ(Shown(), (Rows{"only.txt 1 0"}));
    EXPECT_EQ(Window().status, u"検索 1 件、該当 1 件");
}

// A drawing read without some of its block insertions (here one inside itself) is searched for
// the rest, and the summary counts it, as does the note of its row.
TEST_F(FolderSearchTest, DrawingsWithInsertionsLeftOutAreCountedInTheSummary) {
    TFolderTree blocks("folder_blocks");
    TJwwWriteOptions o = DoublingBlocks(1, LinesAndText(1, u"洋室"));
    TJwwWriteInsert back;
    back.number = 1;
    o.defs[0].inserts = {back};
    blocks.Write("cycle.jww", WriteJwwBytes(TJGdata{}, o));
    blocks.Write("whole.jww",
                 WriteJwwBytes(TJGdata{}, DoublingBlocks(2, LinesAndText(1, u"洋室"))));
    Start();
    form_->OpenFolderSearch();
    Window().folder = blocks.root().u16string();
    Window().keyword = u"洋室";
    Folder().StartClick();
    ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    EXPECT_EQ(Shown(), (Rows{"cycle.jww 1 0", "whole.jww 2 0"}));
    EXPECT_EQ(Window().status, u"検索 2 件、該当 2 件、ブロックの一部を省略 1 件");
    // Its row's note says so.
    EXPECT_EQ(Window().rows[0].note, kFolderPartialNote);
    EXPECT_EQ(Window().rows[1].note, u"");
}

TEST_F(FolderSearchTest, ClosingTheMainWindowWhileASearchRunsJoinsItAndKeepsThePlace) {
    WriteManyFiles(*tree_, 1500);
    Start();
    form_->OpenFolderSearch();
    Window().bounds = {30, 40, 500, 400};
    Window().folder = Root();
    Window().keyword = u"洋室";
    Folder().StartClick();
    form_->Button1Click();  // closes the main window
    EXPECT_FALSE(Window().shown);
    EXPECT_FALSE(form_->Folder->Running());
    // What the search posted before it stopped shows nothing now.
    const std::vector<TFolderRow> rows = Window().rows;
    Window().Pump();
    EXPECT_EQ(Window().rows, rows);
    const std::optional<TFolderSettings> saved =
        LoadFolderSettings((program_->root() / "kevra-folder.dat").u16string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (TFolderSettings{{30, 40, 500, 400}, Root()}));
    form_.reset();
    EXPECT_EQ(Window().Pump(), 0);
}

TEST_F(FolderSearchTest, ADoubleClickOpensTheDrawingSearchedWithItsHitsReadyForF3) {
    Start();
    form_->OpenFolderSearch();
    Search(u"洋室 (#)", false, true);
    ASSERT_EQ(Shown(), (Rows{"plan.txt 2 0", "cut.jww unreadable", "empty.jww unreadable"}));
    host_.keywordText = u"other";
    Folder().RowDblClick(0);
    EXPECT_EQ(host_.caption, u"plan.txt - Kevra－文字探し");
    EXPECT_EQ(host_.keywordText, u"洋室 (#)");
    EXPECT_EQ(host_.history.front(), u"洋室 (#)");
    EXPECT_TRUE(host_.markHits);
    // The main window's search command takes patterns from now on, and says so.
    EXPECT_TRUE(form_->Wildcard);
    EXPECT_TRUE(host_.wildcardChecked);
    EXPECT_EQ(host_.reportLines, WildcardOn(SearchReportLines(2, 0)));
    EXPECT_TRUE(host_.hits.shown);
    ASSERT_EQ(host_.hits.rows.size(), 2u);
    EXPECT_EQ(host_.hits.rows[1].text, u"洋　室 (2)");
    // The view is on the first hit, as the hits window's row shows it, not on the whole drawing
    // (which is the view to go back to); F3 in the main window walks on from there.
    EXPECT_EQ(host_.hits.selected, 0);
    EXPECT_EQ(form_->HitIndex, 0);
    const TView first = form_->View;
    const THit& hit = form_->Hits[0];
    EXPECT_TRUE(first.ViewX1 <= hit.x && hit.x <= first.ViewX2);
    EXPECT_TRUE(first.ViewY1 <= hit.y && hit.y <= first.ViewY2);
    form_->ZoomFitAll();
    const TView whole = form_->View;
    EXPECT_EQ(first.PrevView[1], whole.ViewX1);
    EXPECT_EQ(first.PrevView[4], whole.ViewY2);
    EXPECT_TRUE(form_->FormKeyDown(vkF3, 0));
    EXPECT_EQ(host_.hits.selected, 1);
    EXPECT_TRUE(form_->FormKeyDown(vkF3, 0));
    EXPECT_EQ(host_.hits.selected, 0);
    EXPECT_EQ(form_->View.ViewX1, first.ViewX1);
    EXPECT_EQ(form_->View.ViewY2, first.ViewY2);
    // 検索 in the main window finds the same texts by the pattern; switched off, it takes the
    // keyword literally and finds none.
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines, WildcardOn(SearchReportLines(2, 0)));
    EXPECT_EQ(host_.hits.rows.size(), 2u);
    EXPECT_TRUE(form_->FormKeyDown(vkWildcardKey, ssCtrl | ssShift));
    EXPECT_FALSE(host_.wildcardChecked);
    EXPECT_EQ(host_.reportLines, SearchReportLines(2, 0));
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines, SearchReportLines(0, 0));
    // A plain folder search hands a plain keyword on: the switch follows it.
    form_->WildcardClick();
    EXPECT_TRUE(host_.wildcardChecked);
    form_->OpenFoundDrawing((tree_->root() / "plan.txt").u16string(), u"洋室", false, false);
    EXPECT_FALSE(form_->Wildcard);
    EXPECT_FALSE(host_.wildcardChecked);
    // Out of range: nothing happens.
    Folder().RowDblClick(5);
    EXPECT_EQ(host_.caption, u"plan.txt - Kevra－文字探し");
}

// Files that could not be read are rows of their own, each saying why in Japanese; opening one
// shows the main window's message for it.
TEST_F(FolderSearchTest, UnreadableFilesAreRowsWithTheirReasonAndOpenToTheMessageSayingWhy) {
    Start();
    form_->OpenFolderSearch();
    Search(u"洋室");
    const std::vector<TFolderRow>& rows = Window().rows;
    ASSERT_EQ(rows.size(), 5u);
    const TFolderRow& cut = rows[3];
    const TFolderRow& empty = rows[4];
    EXPECT_EQ(cut.name, u"cut.jww");
    EXPECT_EQ(cut.folder, (tree_->root() / "a").u16string());
    EXPECT_TRUE(cut.unreadable);
    EXPECT_EQ(cut.texts + cut.dims, 0);
    // The reader's reason with its byte offset, as the main window's message box gives it.
    EXPECT_EQ(cut.note.substr(0, 14), u"ファイルが途中で切れています");
    EXPECT_NE(cut.note.find(u"バイトの位置"), std::u16string::npos);
    EXPECT_TRUE(empty.unreadable);
    EXPECT_FALSE(empty.note.empty());
    EXPECT_EQ(FolderRowCells(cut),
              (std::vector<std::u16string>{u"cut.jww", cut.folder, u"読めません", u"", cut.note}));
    EXPECT_EQ(FolderRowCells(rows[0]),
              (std::vector<std::u16string>{u"house.jww", rows[0].folder, u"1", u"0", u""}));
    // Files that hit keep an empty note; one read without some of its insertions says so.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i].note, u"") << i;
    // Opening it reads it as a dropped file: the message says why, no search is made.
    Folder().RowDblClick(3);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].substr(0, kCannotOpenText.size()), kCannotOpenText);
    EXPECT_NE(host_.messages[0].find(u"cut.jww"), std::u16string::npos);
    EXPECT_FALSE(host_.hits.shown);
    // The reasons of the other failures, as the main window gives them.
    EXPECT_EQ(UnreadableNote(TDrawingFileFailure::Missing, "x"), u"ファイルがありません");
    EXPECT_EQ(UnreadableNote(TDrawingFileFailure::Unreadable, {}),
              OpenFailureReason(TOpenOutcome::Unreadable, {}));
    EXPECT_EQ(UnreadableNote(TDrawingFileFailure::Damaged, {}),
              OpenFailureReason(TOpenOutcome::Damaged, {}));
}

// A new search clears the rows before anything of it shows, and so does a refused one: rows left
// under a refusal would read as the answer to the fields as they are now.
TEST_F(FolderSearchTest, ANewOrARefusedSearchClearsTheOldRowsFirst) {
    Start();
    form_->OpenFolderSearch();
    struct Case {
        std::u16string folder, keyword;
    };
    const Case cases[] = {
        {Root(), u"洋室"},  // a search that runs
        {Root() + u"/none", u"洋室"},
        {Root(), u""},
        {u"", u"洋室"},
    };
    for (const Case& c : cases) {
        Search(u"洋室");
        ASSERT_EQ(Window().rows.size(), 5u);
        ASSERT_EQ(Window().done, 9u);
        Window().folder = c.folder;
        Window().keyword = c.keyword;
        Folder().StartClick();
        EXPECT_TRUE(Window().rows.empty()) << static_cast<int>(c.keyword.size());
        EXPECT_EQ(Folder().RowCount(), 0u);
        EXPECT_EQ(Window().done, 0u);
        EXPECT_EQ(Window().total, 0u);
        ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    }
    // A refusal while a search runs stops it: nothing of it comes afterwards.
    WriteManyFiles(*tree_, 300);
    Window().folder = Root();
    Window().keyword = u"洋室";
    Folder().StartClick();
    Window().keyword = u"";
    Folder().StartClick();
    EXPECT_FALSE(Folder().Running());
    Window().Pump();
    EXPECT_TRUE(Window().rows.empty());
    EXPECT_EQ(Window().status, kFolderNoKeywordText);
}

TEST_F(FolderSearchTest, CtrlCCopiesTheSelectedRowsWithTheHeadingsAsTabSeparatedText) {
    Start();
    form_->OpenFolderSearch();
    Search(u"洋室");
    const std::u16string a = (tree_->root() / "a").u16string(), root = Root();
    Window().selected = {1, 3};
    EXPECT_TRUE(Folder().KeyDown('C', ssCtrl));
    EXPECT_EQ(Window().clipboard,
              u"ファイル名\tフォルダ\t文字\t寸法\t備考\r\n"
              u"plan.txt\t" +
                  root + u"\t2\t0\t\r\n" + u"cut.jww\t" + a + u"\t読めません\t\t" +
                  Window().rows[3].note + u"\r\n");
    // Nothing selected: the clipboard keeps what it had; C alone or with Shift is no copy.
    Window().clipboard = u"kept";
    Window().selected = {};
    EXPECT_TRUE(Folder().KeyDown('C', ssCtrl));
    EXPECT_EQ(Window().clipboard, u"kept");
    Window().selected = {0};
    EXPECT_FALSE(Folder().KeyDown('C', 0));
    EXPECT_FALSE(Folder().KeyDown('C', ssCtrl | ssShift));
    EXPECT_EQ(Window().clipboard, u"kept");
}

TEST_F(FolderSearchTest, SaveWritesEveryRowAsShownToACsvFileWithAByteOrderMark) {
    // A folder whose name needs quoting in CSV.
    tree_->Write("x,y/q.txt", testing::ExchangeFileOf({"洋室"}));
    Start();
    form_->OpenFolderSearch();
    Search(u"洋室");
    Folder().ColumnClick(0);  // names: cut, dims, empty... as shown, unreadable ones last
    const fs::path out = program_->root() / "out.csv";
    Window().savePath = out.u16string();
    Folder().SaveClick();
    EXPECT_EQ(Window().suggestedName, kFolderCsvName);
    EXPECT_EQ(Window().status, std::u16string(kFolderSavedText) + out.u16string());
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u8 = [](const fs::path& p) { return platform::ToUtf8(p.u16string()); };
    const fs::path root = tree_->root();
    ASSERT_EQ(Window().rows.size(), 6u);
    const std::string cutNote = platform::ToUtf8(Window().rows[4].note);
    const std::string emptyNote = platform::ToUtf8(Window().rows[5].note);
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "ファイル名,フォルダ,文字,寸法,備考\r\n"
              "dims.txt," +
                  u8(root / "z") +
                  ",1,2,\r\n"
                  "house.jww," +
                  u8(root / "a") +
                  ",1,0,\r\n"
                  "plan.txt," +
                  u8(root) +
                  ",2,0,\r\n"
                  "q.txt,\"" +
                  u8(root / "x,y") +
                  "\",1,0,\r\n"
                  "cut.jww," +
                  u8(root / "a") + ",読めません,," + cutNote +
                  "\r\n"
                  "empty.jww," +
                  u8(root) + ",読めません,," + emptyNote + "\r\n");
    // Cancelled: nothing written, nothing said. A file that cannot be written: the status says so.
    Window().status = u"";
    Window().savePath = u"";
    Folder().SaveClick();
    EXPECT_EQ(Window().status, u"");
    const std::u16string bad = (program_->root() / "none" / "out.csv").u16string();
    Window().savePath = bad;
    Folder().SaveClick();
    EXPECT_EQ(Window().status, std::u16string(kFolderNotSavedText) + bad);
}

TEST_F(FolderSearchTest, TheRowMenuOpensInKevraWithTheFilesOwnProgramOrInItsFolder) {
    Start();
    form_->OpenFolderSearch();
    Search(u"洋室");
    const std::u16string plan = (tree_->root() / "plan.txt").u16string();
    const std::u16string caption = host_.caption;
    Folder().RowCommand(1, TFolderRowCommand::OpenInJwCad);
    Folder().RowCommand(1, TFolderRowCommand::ShowInFolder);
    Folder().RowCommand(9, TFolderRowCommand::ShowInFolder);  // out of range: nothing
    EXPECT_EQ(Window().opened, std::vector<std::u16string>{plan});
    EXPECT_EQ(Window().shownInFolder, std::vector<std::u16string>{plan});
    EXPECT_EQ(host_.caption, caption);  // neither opened it in Kevra
    Folder().RowCommand(1, TFolderRowCommand::Open);
    EXPECT_EQ(host_.caption, u"plan.txt - Kevra－文字探し");
    EXPECT_EQ(form_->HitIndex, 0);
}

TEST_F(FolderSearchTest, TheWindowOpensFromTheKeysADropOrTheCommandLineAndOtherwiseStaysAway) {
    // The keyword of the settings file is in the keyword box after start-up.
    TDatSettings dat;
    dat.chA = false;
    dat.keyw = u"洋室";
    SaveDatSettings((program_->root() / "kevra.dat").u16string(), dat);
    Start({Root()});
    EXPECT_TRUE(Window().shown);
    EXPECT_EQ(Window().folder, Root());
    EXPECT_EQ(Window().keyword, u"洋室");
    ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    EXPECT_EQ(Shown(), (Rows{"house.jww 1 0", "plan.txt 2 0", "dims.txt 1 2", "cut.jww unreadable",
                             "empty.jww unreadable"}));
    form_->FormClose();

    // Without arguments nothing opens, nor for Ctrl+F or Ctrl+Alt+Shift+F; Ctrl+Shift+F does,
    // with the last folder and the keyword box's text, and searches nothing yet.
    form_ = std::make_unique<TForm1>(host_);
    host_.form = form_.get();
    form_->ProgramFile = (program_->root() / "kevra.exe").u16string();
    Window().shown = false;
    Window().folder.clear();
    Start();
    EXPECT_FALSE(Window().shown);
    EXPECT_EQ(form_->Folder, nullptr);
    form_->FormKeyDown('F', ssCtrl);
    form_->FormKeyDown('F', ssCtrl | ssShift | ssAlt);
    EXPECT_FALSE(Window().shown);
    host_.keywordText = u"和室";
    EXPECT_TRUE(form_->FormKeyDown('F', ssCtrl | ssShift));
    EXPECT_TRUE(Window().shown);
    EXPECT_EQ(Window().folder, Root());
    EXPECT_EQ(Window().keyword, u"和室");
    EXPECT_FALSE(Folder().Running());

    // A folder dropped on the main window searches it with the keyword box's text.
    TFolderTree other("folder_dropped");
    other.Write("x.txt", testing::ExchangeFileOf({"和室"}));
    form_->FormDropFiles({other.root().u16string()});
    EXPECT_EQ(Window().folder, other.root().u16string());
    ASSERT_TRUE(Window().PumpUntil([&] { return !Folder().Running(); }));
    EXPECT_EQ(Shown(), (Rows{"x.txt 1 0"}));
}

// Files searched one after another on storage lent from file to file, a large one first: each
// finds what it finds searched alone (nothing of the file before is left in the lists), and none
// of them keeps its texts in a list.
TEST(FileSearchStorage, FilesSearchedOnLentStorageFindWhatEachFindsAlone) {
    TFolderTree tree("file_search_storage");
    std::vector<std::string> many;
    for (int i = 0; i < 3000; ++i) many.push_back(i % 7 == 0 ? "洋室" : "居間");
    tree.Write("big.txt", testing::ExchangeFileOf(many));
    testing::WriteMixedFolder(tree);
    const char* order[] = {"big.txt",    "plan.txt", "a/house.jww", "a/cut.jww",
                           "a/room.jws", "big.txt",  "a/b/dim.txt"};
    const TFileSearchRequest request{u"洋室", false, false, true};
    TListStorage storage;
    for (const char* name : order) {
        SCOPED_TRACE(name);
        const std::u16string path = (tree.root() / name).u16string();
        const TFileSearchResult alone = SearchDrawingFile(path, request);
        const TFileSearchResult lent = SearchDrawingFile(path, request, &storage);
        EXPECT_EQ(lent.read, alone.read);
        EXPECT_EQ(lent.why, alone.why);
        EXPECT_EQ(lent.texts, alone.texts);
        EXPECT_EQ(lent.dims, alone.dims);
        ASSERT_EQ(lent.hits.size(), alone.hits.size());
        for (std::size_t k = 0; k < lent.hits.size(); ++k) {
            EXPECT_EQ(lent.hits[k].st, alone.hits[k].st);
            EXPECT_EQ(lent.hits[k].index, alone.hits[k].index);
            EXPECT_EQ(lent.hits[k].rx, alone.hits[k].rx);
        }
    }
    EXPECT_EQ(SearchDrawingFile((tree.root() / "big.txt").u16string(), request).texts, 429);
    // The texts were matched as they were read: no storage kept has room for the large file's,
    // and what is lent is empty.
    TJGdata d;
    storage.Lend(d);
    EXPECT_LT(d.EntText.capacity(), 3000u);
    EXPECT_TRUE(d.EntText.empty());
    EXPECT_EQ(d.EntN(), 0);
}

TEST(FolderSettings, RoundTripAndFilesThatHoldNoPlace) {
    TFolderTree dir("folder_settings");
    const std::u16string path = (dir.root() / "kevra-folder.dat").u16string();
    EXPECT_FALSE(LoadFolderSettings(path));  // missing
    const TFolderSettings s{{-20, 30, 600, 450}, u"C:\\図面\\2024"};
    ASSERT_TRUE(SaveFolderSettings(path, s));
    EXPECT_EQ(LoadFolderSettings(path), s);
    // UTF-8 with a byte-order mark, CR LF.
    std::ifstream in(dir.root() / "kevra-folder.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(0, 12), "\xEF\xBB\xBF-20\r\n30\r\n");

    struct Case {
        std::string bytes;
        std::optional<TFolderSettings> want;
    };
    const Case cases[] = {
        {"1\r\n2\r\n", std::nullopt},
        {"\x89PNG\r\n\x1A\n", std::nullopt},
        // A size too small is raised to the smallest; no folder line: empty.
        {"5\r\n6\r\n10\r\nx\r\n", TFolderSettings{{5, 6, kFolderMinWidth, kFolderMinHeight}, u""}},
    };
    for (const Case& c : cases) {
        dir.Write("kevra-folder.dat", c.bytes);
        EXPECT_EQ(LoadFolderSettings(path), c.want);
    }
}

}  // namespace
}  // namespace kevra
