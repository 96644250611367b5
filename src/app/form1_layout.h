// The main window's fixed look: caption, control texts, design sizes, colours and the help text,
// for the host that builds the controls; where its panels and controls go at a screen's DPI.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/canvas.h"

namespace kevra::form1 {

inline constexpr std::u16string_view kCaption = u"Kevra－文字探し";  // title and caption

// Sizes are pixels of a 96-DPI screen; the host multiplies each by DPI/96 (app/dpi_scale.h).

// Window font: Tahoma, cell height 13 px.
inline constexpr std::u16string_view kFontFace = u"Tahoma";
inline constexpr int32_t kFontHeight = 13;

// Client area at design time.
inline constexpr int32_t kDesignClientWidth = 613;
inline constexpr int32_t kDesignClientHeight = 414;

inline constexpr TColor kFormColor = 0xC0DCC0;    // clMoneyGreen: form and panels 1, 2
inline constexpr TColor kSearchColor = 0xFFFFFF;  // Panel5, the search controls
inline constexpr TColor kMemoColor = 0xF4EBBB;

// Panel2: button bar at the bottom.
inline constexpr int32_t kButtonBarHeight = 41;
// Button1 (default button): close and save. Position inside the button bar.
inline constexpr std::u16string_view kCloseText = u"閉じる (&X)";
inline constexpr int32_t kCloseLeft = 4, kCloseTop = 4, kCloseWidth = 85, kCloseHeight = 35;
// Button2 (hidden): close without saving; reached from the keyword box.
inline constexpr std::u16string_view kCancelText = u"キャンセル (&N)";
inline constexpr int32_t kCancelLeft = 100, kCancelTop = 4, kCancelWidth = 130, kCancelHeight = 35;

// Panel3: side panel at the right of Panel1; the paint box fills the rest above LabelM.
inline constexpr int32_t kSidePanelWidth = 196;
// Splitter below Panel4 (the search area, height from the settings file).
inline constexpr int32_t kSplitterHeight = 3;
// Panel5: search controls at the top of Panel4; ListBox1 fills the rest of Panel4.
inline constexpr int32_t kSearchControlsHeight = 120;
inline constexpr std::u16string_view kLabel1Text = u"下記で指定した文字を含む";
inline constexpr int32_t kLabel1Left = 8, kLabel1Top = 8;
inline constexpr std::u16string_view kLabel2Text = u"文字列要素を探します。";
inline constexpr int32_t kLabel2Left = 8, kLabel2Top = 24;
inline constexpr int32_t kKeywordLeft = 8, kKeywordTop = 44, kKeywordWidth = 176;  // ComboBox1
inline constexpr std::u16string_view kExactText = u"完全一致";                     // CheckBoxA
inline constexpr int32_t kExactLeft = 8, kExactTop = 74;
inline constexpr std::u16string_view kSearchText = u"検索(&S)";  // Button3
inline constexpr int32_t kSearchLeft = 120, kSearchTop = 74, kSearchWidth = 65, kSearchHeight = 39;
inline constexpr std::u16string_view kMarkText = u"マークを付ける";  // CheckBoxB
inline constexpr int32_t kMarkLeft = 8, kMarkTop = 96;
// Tab order inside Panel5: keyword box, "完全一致", "マークを付ける", "検索(&S)".

// One line of the window font: the height of the two information labels (a toolkit label sizes
// itself to its font, even while empty).
inline constexpr int32_t kInfoLabelHeight = kFontHeight;
// Check boxes have no design width; these keep "マークを付ける" clear of "検索(&S)" at x 120.
inline constexpr int32_t kCheckBoxHeight = 17;
inline constexpr int32_t kExactWidth = 105;
inline constexpr int32_t kMarkWidth = 112;
// Labels size themselves to their text; this is the width Panel5 offers them.
inline constexpr int32_t kLabelWidth = kSidePanelWidth - 16;
// The keyword box's window height includes its drop-down list.
inline constexpr int32_t kKeywordDropHeight = 220;

// Memo1, read-only, both scroll bars, no word wrap, not a tab stop. "　" is U+3000.
inline constexpr std::array<std::u16string_view, 20> kHelpLines = {
    u"◇文字入力を行って",
    u"　[Enter]を押すか、",
    u"　[検索]をクリックして",
    u"　下さい。",
    u"◇完全一致にチェック",
    u"　した場合は、入力した",
    u"　文字と同じものを",
    u"　検索します。",
    u"◇文字のマークは基準点",
    u"　に付けられます。",
    u"",
    u"◆ブロック図形内のものは",
    u"　処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

// A control's place in its parent's client area, device pixels; right and bottom excluded.
struct TBox {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TBox&) const = default;
};

// Where the panels go for a client area (device pixels) and a search-area height (96-DPI pixels,
// as the settings keep it) on a screen of `dpi`. At 96 DPI the numbers are the design's.
struct TLayout {
    TBox Panel1, Panel2, LabelM, PaintBox1, Panel3, LabelN, Panel4, Splitter1, Memo1, Panel5,
        ListBox1;
    int32_t Panel4Shown = 0;  // the search area's height as shown, device pixels: cut to the space
};
TLayout ComputeLayout(int32_t clientWidth, int32_t clientHeight, int32_t searchPanelHeight,
                      int32_t dpi);

// The fixed controls of Panel5 and Panel2 at a screen's DPI (the keyword box's height includes
// its list); and the window font's cell height there.
struct TForm1Controls {
    TBox Label1, Label2, ComboBox1, CheckBoxA, CheckBoxB, Button3, Button1, Button2;
    int32_t FontHeight = kFontHeight;
};
TForm1Controls ComputeControls(int32_t dpi);

}  // namespace kevra::form1
