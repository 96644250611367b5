// Opening a drawing file in the window: the rules (which dropped path opens, the title, the
// message when a file cannot be read) and TForm1 driven through the fake host with a file named on
// the command line or dropped on the window, in each of the three kinds, and files it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_layout.h"
#include "app/openfile.h"
#include "fakes/fake_form_host.h"
#include "model/drawing_file.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"
#include "text/file_names.h"

namespace kevra {
namespace {

using testing::FakeFormHost;
using Lines = std::vector<std::u16string>;
namespace fs = std::filesystem;

const Lines kReportNone = {u"Report:", u"該当文字要素数　　：0", u"該当寸法図形要素数：0"};
const Lines kReport2 = {u"Report:", u"該当文字要素数　　：2", u"該当寸法図形要素数：0"};
const Lines kReport1 = {u"Report:", u"該当文字要素数　　：1", u"該当寸法図形要素数：0"};

// --- The rules ---------------------------------------------------------------------------------

TEST(OpenFileRules, TheFirstFileOfADropOpensAndFoldersGoApart) {
    auto isFolder = [](std::u16string_view p) { return p.ends_with(u"dir"); };
    struct Case {
        const char* what;
        Lines paths;
        std::u16string file;
        Lines folders;
    } cases[] = {
        {"one file", {u"C:\\a.jww"}, u"C:\\a.jww", {}},
        {"several files: the first", {u"C:\\a.jww", u"C:\\b.jww"}, u"C:\\a.jww", {}},
        {"a folder alone", {u"C:\\dir"}, u"", {u"C:\\dir"}},
        {"a folder first, then files",
         {u"C:\\dir", u"C:\\b.jws", u"C:\\c.jww"},
         u"C:\\b.jws",
         {u"C:\\dir"}},
        {"files and folders",
         {u"C:\\a.txt", u"D:\\dir", u"E:\\dir"},
         u"C:\\a.txt",
         {u"D:\\dir", u"E:\\dir"}},
        {"nothing", {}, u"", {}},
        {"an empty path is skipped", {u"", u"C:\\a.jww"}, u"C:\\a.jww", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDropRequest r = SortDroppedPaths(c.paths, isFolder);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.folders, c.folders);
    }
}

TEST(OpenFileRules, TheTitleNamesTheFileWithoutItsFolder) {
    struct Case {
        std::u16string path, name;
    } cases[] = {
        {u"C:\\図面\\木造平面例.jww", u"木造平面例.jww"},
        {u"/home/u/plan.jws", u"plan.jws"},
        {u"D:JWC_TEMP.TXT", u"JWC_TEMP.TXT"},
        {u"plain.jww", u"plain.jww"},
        {u"\\\\server\\share\\文字部品-図面　名称.jws", u"文字部品-図面　名称.jws"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(CaptionForFile(c.path), c.name + u" - Kevra－文字探し");
    }
}

TEST(OpenFileRules, EachFailureHasItsJapaneseReasonAndTheOffsetOfADamagedFile) {
    struct Case {
        TOpenOutcome outcome;
        std::u16string message;
        Lines report;
    } cases[] = {
        {TOpenOutcome::Drawing, u"", {}},
        {TOpenOutcome::Empty, u"", {u"図形がありません"}},
        {TOpenOutcome::Missing,
         u"図面ファイルを読めません: a.jww\nファイルがありません",
         {u"図面ファイルを読めません"}},
        {TOpenOutcome::Unreadable,
         u"図面ファイルを読めません: a.jww\nファイルを開けないか、最後まで読めません",
         {u"図面ファイルを読めません"}},
        {TOpenOutcome::NotADrawing,
         u"図面ファイルを読めません: a.jww\nJw_cad の図面ファイル（.jww）、部品ファイル（.jws）、"
         u"外部変形のファイル（JWC_TEMP.TXT）のどれでもないか、図形が一つもありません",
         {u"図面ファイルを読めません"}},
        {TOpenOutcome::Damaged,
         u"図面ファイルを読めません: a.jww\nファイルが途中で切れているか、壊れているか、読めない版"
         u"です：ファイルが途中で切れています（先頭から 5000 バイトの位置）",
         {u"図面ファイルを読めません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        EXPECT_EQ(IsOpenFailure(c.outcome), !c.message.empty());
        EXPECT_EQ(CannotOpenMessage(u"C:\\図面\\a.jww", c.outcome, "offset 5000: file cut short"),
                  c.message);
        EXPECT_EQ(OpenedFileReportLines(c.outcome), c.report);
    }
}

TEST(OpenFileRules, TheReadersReasonsSayInJapaneseWhatAndWhere) {
    const struct {
        std::string_view detail;
        std::u16string text;
    } cases[] = {
        {"offset 5000: file cut short in a text (12 bytes needed, 3 left)",
         u"ファイルが途中で切れています（先頭から 5000 バイトの位置）"},
        {"offset 77: the length of a string (900 bytes) runs past the end of the file",
         u"文字列の長さがファイルの終わりを越えています（先頭から 77 バイトの位置）"},
        {"offset 8: count of layers (70000) is more than the rest of the file can hold",
         u"個数がファイルの残りに収まりません（先頭から 8 バイトの位置）"},
        {"offset 120: unknown class \"CDataZzz\"",
         u"知らない種類の図形（CDataZzz）があります（先頭から 120 バイトの位置）"},
        // A name of bytes that are no plain letters is not shown.
        {"offset 120: unknown class \"\x82\xa0<\"",
         u"知らない種類の図形があります（先頭から 120 バイトの位置）"},
        {"offset 0: reference to object 3 read before: an entity listed twice is not supported",
         u"同じ図形が二度出てきます（この形は読めません）（先頭から 0 バイトの位置）"},
        {"offset 4096: blocks expand into more than 50000000 entities",
         u"ブロックを展開すると図形が 50000000 個を超えます（先頭から 4096 バイトの位置）"},
        {"offset 8: unsupported version 9999 (230 to 800 are read)",
         u"読めない版（9999）です（先頭から 8 バイトの位置）"},
        {"offset 31: two block definitions numbered 4",
         u"同じ番号のブロック定義が二つあります（先頭から 31 バイトの位置）"},
        // The offset at the end of the wording is kept as well.
        {"file cut short in the version at byte 12",
         u"ファイルが途中で切れています（先頭から 12 バイトの位置）"},
        // A wording it does not know: no English, the place still said.
        {"offset 18446744073709551615: something new",
         u"ファイルの中身が正しくありません（先頭から "
         u"18446744073709551615 バイトの位置）"},
        {"cannot read the file", u"ファイルを最後まで読めません"},
        {"", u"ファイルの中身が正しくありません"},
        {"offset : no digits", u"ファイルの中身が正しくありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.detail));
        EXPECT_EQ(DamageDetailText(c.detail), c.text);
    }
}

TEST(OpenFileRules, TheOutcomeFollowsTheReadersResult) {
    TDrawingFileResult r;
    r.failure = TDrawingFileFailure::Missing;
    EXPECT_EQ(OpenOutcomeOf(r, 0), TOpenOutcome::Missing);
    r.failure = TDrawingFileFailure::Unreadable;
    EXPECT_EQ(OpenOutcomeOf(r, 0), TOpenOutcome::Unreadable);
    r.failure = TDrawingFileFailure::Damaged;
    EXPECT_EQ(OpenOutcomeOf(r, 0), TOpenOutcome::Damaged);
    r = {};
    r.ok = true;
    EXPECT_EQ(OpenOutcomeOf(r, 3), TOpenOutcome::Drawing);
    // Text without any entity is not taken for a drawing; a drawing file without any is one.
    EXPECT_EQ(OpenOutcomeOf(r, 0), TOpenOutcome::NotADrawing);
    r.format = TJwwFormat::Drawing;
    EXPECT_EQ(OpenOutcomeOf(r, 0), TOpenOutcome::Empty);
    r.format = TJwwFormat::Part;
    EXPECT_EQ(OpenOutcomeOf(r, 0), TOpenOutcome::Empty);
}

// --- The window ----------------------------------------------------------------------------------

// A drawing file at 1:100 (layer group 0) and 1:50 (layer group 1), in paper millimetres as Jw_cad
// stores them: a 200 × 100 frame, "洋室A" at (20, 30) and "和室" at (100, 50) in group 0, "洋室B"
// at (150.25, 60) in group 1. part: written as a part file instead.
std::string PlanBytes(bool part = false) {
    TJGdata d;
    d.Zusun = true;
    d.LGrpScale[0] = 100;
    d.LGrpScale[1] = 50;
    auto line = [&](double x1, double y1, double x2, double y2) {
        TJwwEntLine e;
        e.att.Col = 1;
        e.att.Ltp = 1;
        e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        d.SetEntNo(kEntLine, d.EntLineN());
        d.EntLine.push_back(e);
    };
    line(0, 0, 200, 0);
    line(200, 0, 200, 100);
    line(200, 100, 0, 100);
    line(0, 100, 0, 0);
    auto text = [&](std::u16string st, double x, double y, int group) {
        TJwwEntText t;
        t.att.Col = 2;
        t.att.LGrp = group;
        t.fo = u"<ＭＳ ゴシック>";
        t.st = std::move(st);
        t.mw = t.mh = 3;
        t.x1 = x, t.y1 = y;
        t.x2 = x + 9, t.y2 = y;
        d.SetEntNo(kEntText, d.EntTextN());
        d.EntText.push_back(t);
    };
    text(u"洋室A", 20, 30, 0);
    text(u"和室", 100, 50, 0);
    text(u"洋室B", 150.25, 60, 1);
    TJwwWriteOptions o;
    o.part = part;
    return WriteJwwBytes(d, o);
}

// An exchange file: a frame of 50 × 40 and two texts "窓の外" and "窓口".
const char* const kExchange =
    "0 0 50 0\r\n50 0 50 40\r\n50 40 0 40\r\n0 40 0 0\r\n"
    "ch 10 10 3 0 \"窓の外\r\nch 10 20 3 0 \"窓口\r\n";

class OpenFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("kevra_open_") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        form_ = std::make_unique<TForm1>(host_);
        host_.form = form_.get();
        form_->ProgramFile = (dir_ / "kevra.exe").u16string();
    }
    void TearDown() override {
        form_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Writes bytes under the test folder; returns the path.
    std::u16string Write(const fs::path& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.u16string();
    }
    // JWC_TEMP.TXT beside the program: a single line of 10 that no test opens by name.
    void WriteTempBeside() {
        Write("JWC_TEMP.TXT",
              "\xEF\xBB\xBF"
              "0 0 10 0\r\n");
    }

    void Start(std::vector<std::u16string> args = {}) {
        form_->Arguments = std::move(args);
        form_->FormCreate();
        form_->FormShow();
        form_->PaintBox1Paint();
    }
    void Search(std::u16string_view keyword, bool exact = false) {
        host_.keywordText = keyword;
        host_.exactMatch = exact;
        form_->Button3Click();
    }
    // The view as a fit of the drawing's extent would make it.
    std::vector<double> FittedView() const {
        TView v;
        v.FitViewToExtent(form_->JG->GetMinMaxZahyo(), host_.paintBox.Width, host_.paintBox.Height);
        return {v.ViewScale, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2};
    }
    std::vector<double> View() const {
        const TView& v = form_->View;
        return {v.ViewScale, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2};
    }

    FakeFormHost host_;
    std::unique_ptr<TForm1> form_;
    fs::path dir_;
};

TEST_F(OpenFileTest, ADrawingFileOnTheCommandLineIsOpenedInsteadOfTheExchangeFile) {
    WriteTempBeside();
    // Named as nothing in particular: the first bytes say what it is.
    const std::u16string plan = Write("plan.bin", PlanBytes());
    Start({plan});

    EXPECT_EQ(form_->JG->EntN(), 7);
    EXPECT_EQ(form_->DrawingFile, plan);
    EXPECT_EQ(host_.caption, u"plan.bin - Kevra－文字探し");
    EXPECT_TRUE(host_.reportLines.empty());
    EXPECT_TRUE(host_.messages.empty());
    // The view fits the drawing, which the first paint drew.
    EXPECT_EQ(View(), FittedView());
    EXPECT_NE(form_->RepBmp, nullptr);

    // A search as on a selection: counts, the report, the hits window in real size.
    Search(u"洋室");
    EXPECT_EQ(host_.reportLines, kReport2);
    Search(u"ようしつ");  // no reading: nothing
    EXPECT_EQ(host_.reportLines, kReportNone);
    Search(u"和室", true);
    EXPECT_EQ(host_.reportLines, kReport1);
    Search(u"洋室ａ");  // full width and letter case ignored
    EXPECT_EQ(host_.reportLines, kReport1);

    // Closing writes the settings beside the program as always.
    form_->Button1Click();
    EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
}

TEST_F(OpenFileTest, PartFilesAndExchangeFilesOpenTheSameWay) {
    const std::u16string part = Write("parts.dat", PlanBytes(true));
    Start({part});
    EXPECT_EQ(form_->JG->EntN(), 7);
    EXPECT_EQ(host_.caption, u"parts.dat - Kevra－文字探し");
    Search(u"洋室");
    EXPECT_EQ(host_.reportLines, kReport2);
    EXPECT_TRUE(host_.messages.empty());

    const std::u16string exchange = Write("selection.jww", std::string("\xEF\xBB\xBF") + kExchange);
    form_->FormDropFiles({exchange});
    EXPECT_EQ(form_->JG->EntN(), 6);
    EXPECT_EQ(host_.caption, u"selection.jww - Kevra－文字探し");
    Search(u"窓");
    EXPECT_EQ(host_.reportLines, kReport2);
    EXPECT_TRUE(host_.messages.empty());
}

// Jw_cad shows real size: paper millimetres times the layer group's scale.
TEST_F(OpenFileTest, TheHitsWindowShowsBasePointsInRealSizeByEachTextsLayerGroup) {
    Start({Write("plan.jww", PlanBytes())});
    Search(u"洋室");
    form_->ListBox1DblClick();
    const std::vector<THitRow> rows = {{u"文字", u"洋室A", u"2000, 3000"},
                                       {u"文字", u"洋室B", u"7512.5, 3000"}};
    EXPECT_EQ(host_.hits.rows, rows);
    EXPECT_EQ(host_.hits.title, u"- / 2");
    // Going to a hit shows its paper place, the view's own units.
    form_->GoToHit(1);
    const TView& v = form_->View;
    EXPECT_LT(v.ViewX1, 150.25);
    EXPECT_GT(v.ViewX2, 150.25);
    EXPECT_LT(v.ViewY1, 60);
    EXPECT_GT(v.ViewY2, 60);
}

TEST_F(OpenFileTest, WithoutArgumentsTheExchangeFileBesideTheProgramIsReadAsBefore) {
    WriteTempBeside();
    Start();
    EXPECT_EQ(form_->JG->EntN(), 1);
    EXPECT_TRUE(form_->DrawingFile.empty());
    EXPECT_EQ(host_.caption, u"(untouched)");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(host_.reportLines.empty());
}

TEST_F(OpenFileTest, AFileThatCannotBeReadLeavesAnEmptyDrawingAndOneMessage) {
    WriteTempBeside();
    const std::string plan = PlanBytes();
    struct Case {
        const char* what;
        std::u16string path;
        std::u16string reasonStart;
    } cases[] = {
        {"missing", (dir_ / "nothing.jww").u16string(), u"ファイルがありません"},
        {"cut short", Write("cut.jww", plan.substr(0, plan.size() / 2)),
         u"ファイルが途中で切れているか、壊れているか、読めない版です：ファイルが途中で切れて"
         u"います（先頭から "},
        {"a picture", Write("photo.jww", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)),
         u"Jw_cad の図面ファイル（.jww）"},
        {"a note", Write("note.txt", "買い物: 牛乳\r\n"), u"Jw_cad の図面ファイル（.jww）"},
        // Too short for the magic: a drawing file cut within its first bytes, by its name or by
        // the bytes it has, not an exchange file without entities.
        {"an empty file", Write("empty.jww", ""),
         u"ファイルが途中で切れているか、壊れているか、読めない版です：ファイルが途中で切れて"
         u"います（先頭から 0 バイトの位置）"},
        {"a part file of 7 bytes", Write("part.JWS", "JwsData"),
         u"ファイルが途中で切れているか、壊れているか、読めない版です：ファイルが途中で切れて"
         u"います（先頭から 0 バイトの位置）"},
        {"the start of a magic", Write("plan.dat", "JwwD"),
         u"ファイルが途中で切れているか、壊れているか、読めない版です：ファイルが途中で切れて"
         u"います（先頭から 0 バイトの位置）"},
        {"an empty text", Write("empty.txt", ""), u"Jw_cad の図面ファイル（.jww）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "kevra.dat");
        FakeFormHost host;
        TForm1 form(host);
        host.form = &form;
        form.ProgramFile = (dir_ / "kevra.exe").u16string();
        form.Arguments = {c.path};
        form.FormCreate();
        form.FormShow();
        form.PaintBox1Paint();
        ASSERT_EQ(host.messages.size(), 1u);
        const std::u16string name = FileNameOf(c.path);
        EXPECT_EQ(
            host.messages[0].rfind(u"図面ファイルを読めません: " + name + u"\n" + c.reasonStart, 0),
            0u)
            << platform::ToUtf8(host.messages[0]);
        // The window stays open with nothing in it, and not the exchange file beside it.
        ASSERT_NE(form.JG, nullptr);
        EXPECT_EQ(form.JG->EntN(), 0);
        EXPECT_TRUE(form.FirstDrawFlag);
        EXPECT_EQ(host.caption, u"Kevra－文字探し");
        EXPECT_EQ(host.reportLines, Lines{u"図面ファイルを読めません"});
        EXPECT_EQ(host.closeCount, 0);
        // A search finds nothing and says nothing more.
        host.keywordText = u"洋室";
        form.Button3Click();
        EXPECT_EQ(host.reportLines, kReportNone);
        EXPECT_EQ(host.messages.size(), 1u);
        // The settings are written on closing as usual.
        form.Button1Click();
        EXPECT_EQ(host.closeCount, 1);
        EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
    }
}

TEST_F(OpenFileTest, ADroppedFileReplacesTheDrawingAndTheLastSearchGoes) {
    Write("JWC_TEMP.TXT", std::string("\xEF\xBB\xBF") + kExchange);
    Start();
    host_.markHits = true;
    Search(u"窓");
    EXPECT_EQ(host_.reportLines, kReport2);
    form_->ListBox1DblClick();
    form_->GoToHit(1);
    ASSERT_EQ(host_.hits.rows.size(), 2u);
    ASSERT_EQ(form_->HitIndex, 1);

    const std::u16string plan = Write("plan.jww", PlanBytes());
    host_.canvas.ClearCalls();
    form_->FormDropFiles({plan});
    EXPECT_EQ(form_->JG->EntN(), 7);
    EXPECT_EQ(host_.caption, u"plan.jww - Kevra－文字探し");
    // The view fits the new drawing and shows it at once; going back stays on it.
    EXPECT_EQ(View(), FittedView());
    ASSERT_FALSE(host_.canvas.Calls().empty());
    EXPECT_EQ(host_.canvas.Calls().back().op, CanvasOp::CopyToBitmap);
    form_->ExchangePrevView();
    EXPECT_EQ(View(), FittedView());
    // The counts, the marks and the hits belonged to the other drawing; the keyword stays.
    EXPECT_TRUE(host_.reportLines.empty());
    EXPECT_FALSE(host_.markHits);
    EXPECT_FALSE(form_->Searched);
    EXPECT_EQ(form_->HitIndex, -1);
    EXPECT_TRUE(host_.hits.shown);
    EXPECT_TRUE(host_.hits.rows.empty());
    EXPECT_EQ(host_.hits.title, u"- / 0");
    EXPECT_EQ(host_.keywordText, u"窓");
    EXPECT_TRUE(host_.messages.empty());

    // The next search is on the new drawing, and refills the open hits window.
    Search(u"洋室");
    EXPECT_EQ(host_.reportLines, kReport2);
    EXPECT_EQ(host_.hits.rows.size(), 2u);
    EXPECT_EQ(host_.hits.title, u"- / 2");
    // Closing saves the settings with the keyword as it is in the box.
    form_->Button1Click();
    EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
}

TEST_F(OpenFileTest, ADropOfSeveralFilesOpensTheFirstAndAFolderGoesToTheFolderSearch) {
    WriteTempBeside();
    Start();
    TJGdata* before = form_->JG.get();
    fs::create_directories(dir_ / "folder");
    const std::u16string folder = (dir_ / "folder").u16string();

    form_->FormDropFiles({folder});
    EXPECT_EQ(form_->JG.get(), before);
    EXPECT_EQ(host_.caption, u"(untouched)");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(host_.folder.shown);
    EXPECT_EQ(host_.folder.folder, folder);

    const std::u16string exchange = Write("a.txt", std::string("\xEF\xBB\xBF") + kExchange);
    const std::u16string plan = Write("b.jww", PlanBytes());
    form_->FormDropFiles({folder, exchange, plan});
    EXPECT_EQ(form_->JG->EntN(), 6);
    EXPECT_EQ(host_.caption, u"a.txt - Kevra－文字探し");
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(OpenFileTest, AFolderAloneOnTheCommandLineOpensNoDrawingButTheFolderSearch) {
    WriteTempBeside();
    fs::create_directories(dir_ / "folder");
    Start({(dir_ / "folder").u16string()});
    ASSERT_NE(form_->JG, nullptr);
    EXPECT_EQ(form_->JG->EntN(), 0);
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(form_->FirstDrawFlag);
    EXPECT_TRUE(host_.folder.shown);
    EXPECT_EQ(host_.folder.folder, (dir_ / "folder").u16string());
}

TEST_F(OpenFileTest, ADroppedFileThatCannotBeReadEmptiesTheWindowWithOneMessage) {
    Start({Write("plan.jww", PlanBytes())});
    Search(u"洋室");
    form_->ListBox1DblClick();
    const std::string plan = PlanBytes();
    form_->FormDropFiles({Write("cut.jww", plan.substr(0, 300))});
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].rfind(u"図面ファイルを読めません: cut.jww\n", 0), 0u);
    EXPECT_NE(host_.messages[0].find(u"バイトの位置）"), std::u16string::npos);
    EXPECT_EQ(form_->JG->EntN(), 0);
    EXPECT_EQ(host_.caption, u"Kevra－文字探し");
    EXPECT_EQ(host_.reportLines, Lines{u"図面ファイルを読めません"});
    EXPECT_TRUE(host_.hits.rows.empty());
    EXPECT_EQ(host_.keywordText, u"洋室");
    form_->Button1Click();
    EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
}

TEST_F(OpenFileTest, NothingIsOpenedBeforeStartUpHasFinished) {
    form_->FormCreate();
    form_->FormDropFiles({Write("plan.jww", PlanBytes())});
    EXPECT_EQ(form_->JG, nullptr);
    EXPECT_EQ(host_.caption, u"(untouched)");
}

// A drawing saved by Jw_cad: the window finds what kevra-find finds, in real size.
TEST_F(OpenFileTest, ARealDrawingFileIsSearchedAndItsHitsAreInRealSize) {
    const std::u16string sample = platform::FromUtf8(std::string(KEVRA_JWW_SAMPLES) + "/Test1.jww");
    if (!platform::FileExists(sample)) GTEST_SKIP() << "no samples at " << KEVRA_JWW_SAMPLES;
    Start({sample});
    EXPECT_EQ(host_.caption, u"Test1.jww - Kevra－文字探し");
    EXPECT_TRUE(host_.messages.empty());
    Search(u"16,000", true);
    ASSERT_GE(host_.reportLines.size(), 2u);
    EXPECT_NE(host_.reportLines[1], u"該当文字要素数　　：0");
    form_->ListBox1DblClick();
    ASSERT_FALSE(host_.hits.rows.empty());
    // The drawing is at 1:100 on paper: its first hit's base point is a hundred times its paper
    // place (as Jw_cad shows it: a 16 m dimension 16000 long).
    const THit& hit = form_->Hits[0];
    const TJwwEntText& t = hit.kind == THitKind::Text
                               ? form_->JG->EntText[static_cast<std::size_t>(hit.index)]
                               : form_->JG->EntDim[static_cast<std::size_t>(hit.index)].txt;
    ASSERT_EQ(form_->JG->LGrpScale[t.att.LGrp], 100);
    EXPECT_DOUBLE_EQ(hit.rx, t.x1 * 100);
    EXPECT_DOUBLE_EQ(hit.ry, t.y1 * 100);
    EXPECT_EQ(host_.hits.rows[0].point, HitPointText(hit));
}

// Block insertions the reader left out (here a block inside itself) are named in the report list
// after opening and after every search, which counts the rest.
TEST_F(OpenFileTest, InsertionsLeftOutAreNamedInTheReportList) {
    WriteTempBeside();
    TJGdata top;
    TJwwWriteOptions o = DoublingBlocks(1, LinesAndText(1, u"洋室"));
    TJwwWriteInsert back;
    back.number = 1;
    o.defs[0].inserts = {back, back};
    const std::u16string path = Write("cycle.jww", WriteJwwBytes(top, o));
    Start({path});
    EXPECT_EQ(form_->JG->EntTextN(), 1);
    const std::u16string line = u"（ブロックの一部を省略：2 個の挿入）";
    EXPECT_EQ(host_.reportLines, Lines{line});
    EXPECT_TRUE(host_.messages.empty());
    Search(u"洋室");
    EXPECT_EQ(host_.reportLines, (Lines{kReport1[0], kReport1[1], kReport1[2], line}));
    // A drawing opened after it has nothing left out.
    form_->OpenDrawing(Write("plan.jww", PlanBytes()));
    EXPECT_TRUE(host_.reportLines.empty());
    Search(u"洋室");
    EXPECT_EQ(host_.reportLines, kReport2);
}

}  // namespace
}  // namespace kevra
