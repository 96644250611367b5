// The drawing object's initial values, entity index and storage.
#include <gtest/gtest.h>

#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "reader_test_util.h"

using kevra::TJGdata;
using kevra::testing::ReadLines;

// Checks that a TJGdata keeps its class lists, their counts and the EntNo index in step however it
// is filled: by hand, line by line through ReadTempLine, or from written drawing bytes. EntNo
// holds one pair per entity in file order, yn for the class and no for the position in that
// class's own list. ReadLines hands back a filled drawing to which later ReadTempLine calls add.
// DataInit and DataFree both empty the lists, and the tests pin what each leaves behind.
TEST(JGdata, InitialValues) {
    TJGdata d;
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.EntN(), 0);
    EXPECT_EQ(d.EntLineN() + d.EntCircN() + d.EntArcN() + d.EntTextN() + d.EntPntN() +
                  d.EntMarkN() + d.EntDimN() + d.EntBlkN() + d.EntSld2N() + d.EntSld3N() +
                  d.EntSld4N() + d.EntSldCN() + d.EntSldEN() + d.EntSldON() + d.EntSldGN(),
              0);
    for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
    // Text types are counted from 1, so slot 0 of Mojisyu is not looked at.
    for (int j = 1; j <= 10; ++j) {
        EXPECT_EQ(d.Mojisyu[j].w, 3.0);
        EXPECT_EQ(d.Mojisyu[j].h, 3.0);
        EXPECT_EQ(d.Mojisyu[j].d, 0.0);
        EXPECT_EQ(d.Mojisyu[j].c, 2);
    }
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurMjs, 1);
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_EQ(d.EntSunLine.att.Col, 1);
    EXPECT_EQ(d.EntSunLine.att.Ltp, 1);
    EXPECT_EQ(d.EntSunLine.x2, 1.0);
    EXPECT_EQ(d.RGB[356], 0);
    EXPECT_EQ(d.aCol, 0);
}

TEST(JGdata, DataInitEmptiesButKeepsTheSearchState) {
    // Each line moves something off its initial value: scales to 2, the pen to 5, point 1 set,
    // then a line and a circle. Without that, the checks after DataInit would pass on untouched
    // fields.
    auto d = ReadLines(u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\nlc5\nhp1 1 1\n 0 0 1 1\nci 0 0 1");
    d->b_keyw = u"key";
    d->b_out1 = 3;
    d->DataInit();
    EXPECT_EQ(d->EntN(), 0);
    EXPECT_TRUE(d->EntNo.empty());
    EXPECT_EQ(d->EntLineN(), 0);
    EXPECT_TRUE(d->EntLine.empty());
    EXPECT_EQ(d->LGrpScale[0], 1.0);
    EXPECT_EQ(d->IPointN, 0);
    EXPECT_FALSE(d->IPoints[1].flg);
    EXPECT_EQ(d->b_keyw, u"key");
    EXPECT_EQ(d->b_out1, 3);
    // The running state starts afresh too: the next line has the initial pen.
    d->ReadTempLine(u" 0 0 1 1");
    EXPECT_EQ(d->EntLine[0].att.Col, 1);
}

TEST(JGdata, EntityIndexFollowsFileOrder) {
    auto d = ReadLines(
        u" 0 0 1 1\nci 0 0 1\n 0 0 2 2\nBL 0 0 b\nsl 0 0 1 1\nmsg\n 0 0 1 0\n"
        u"cs 0 0 1 0 v\nsg 0 0 1 1 0 0 1 0.5");
    // The third entity is the second line, hence {1, 1}. Nine input lines give seven entities,
    // since msg and the coordinates after it add none.
    struct E {
        int yn, no;
    } expected[] = {{1, 0}, {2, 0}, {1, 1}, {8, 0}, {9, 0}, {7, 0}, {15, 0}};
    ASSERT_EQ(d->EntN(), 7);
    ASSERT_EQ(d->EntNo.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(d->EntNo[k].yn, expected[k].yn) << k;
        EXPECT_EQ(d->EntNo[k].no, expected[k].no) << k;
    }
}

TEST(JGdata, ManyEntitiesKeepCountsAndListsInStep) {
    TJGdata d;
    // Even i adds a line and odd i a circle.
    for (int i = 0; i < 2500; ++i) d.ReadTempLine(i % 2 ? u"ci 0 0 1" : u" 0 0 1 1");
    EXPECT_EQ(d.EntN(), 2500);
    EXPECT_EQ(d.EntLineN(), 1250);
    EXPECT_EQ(d.EntCircN(), 1250);
    EXPECT_EQ(static_cast<int>(d.EntLine.size()), d.EntLineN());
    EXPECT_EQ(static_cast<int>(d.EntCirc.size()), d.EntCircN());
    // Entity 2499 is odd, so it is a circle, and 1249 circles came before it.
    EXPECT_EQ(d.EntNo[2499].yn, 2);
    EXPECT_EQ(d.EntNo[2499].no, 1249);
    d.DataFree();
    EXPECT_EQ(d.EntN(), 0);
    EXPECT_EQ(d.EntLineN(), 0);
    // A capacity of 0 means the storage itself is given back, which an emptied vector would not
    // show.
    EXPECT_EQ(d.EntLine.capacity(), 0u);
}

TEST(JGdata, ReservedListsKeepTheirEntries) {
    // Small and large rooms (the latter rounded up to whole large pages): the entries, strings
    // held on the heap among them, move into the new storage unchanged and in order.
    for (const std::size_t want : {std::size_t{40}, std::size_t{20000}}) {
        SCOPED_TRACE(want);
        std::vector<kevra::TJwwEntText> list;
        for (int i = 0; i < 30; ++i) {
            kevra::TJwwEntText& e = list.emplace_back();
            // The last digit marks the entry, so a lost or swapped string shows up below.
            e.st = u"a text long enough for the heap, number " + std::u16string(1, u'0' + i % 10);
            e.x1 = i;
        }
        const kevra::TJwwEntText* const before = list.data();
        kevra::ReserveList(list, want);
        EXPECT_GE(list.capacity(), want);
        // Holds only while growth has left less room than want: a vector that doubles has 32
        // places for 30 entries, so 40 still moves it.
        EXPECT_NE(list.data(), before);
        ASSERT_EQ(list.size(), 30u);
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(list[i].x1, i);
            EXPECT_EQ(list[i].st.back(), u'0' + i % 10);
        }
        const kevra::TJwwEntText* const after = list.data();
        kevra::ReserveList(list, 10);  // room enough already: nothing moves
        EXPECT_EQ(list.data(), after);
    }
}

TEST(JGdata, ViewScaleOfALayerGroup) {
    auto d = ReadLines(u"hs 1 1 1 50 1 1 1 1 1 1 1 1 1 1 1 0");
    // Groups count from 0, so index 3 is the fourth value: 500 / 50 = 10.
    EXPECT_EQ(500 / d->GetLGrpScale(3), 10);
    EXPECT_EQ(d->GetLGrpScale(15), 0);  // a scale of 0 is passed on; callers clamp
    // Indexes outside 0 to 15 give 1, so a caller dividing by the result gets a usable scale.
    EXPECT_EQ(d->GetLGrpScale(16), 1);
    EXPECT_EQ(d->GetLGrpScale(-1), 1);
    // After bz group 3 is back at scale 1, and 500 / 1 = 500.
    d->ReadTempLine(u"bz");
    EXPECT_EQ(500 / d->GetLGrpScale(3), 500);
}

// Texts of one face hold one copy of its name, from either reader; a face or style that differs
// is its own copy.
TEST(JGdata, TextsOfOneFaceShareItsName) {
    // Compares addresses, not characters: equal names in separate storage count as not shared.
    auto sharesFace = [](const TJGdata& d, int a, int b) {
        return d.EntText[a].fo.view().data() == d.EntText[b].fo.view().data();
    };
    auto x = ReadLines(
        u"ch 0 0 1 0 a\nch 0 0 1 0 b\ncn\"$<ＭＳ 明朝>\nch 0 0 1 0 c\ncn\"$<ＭＳ 明朝>\n"
        u"ch 0 0 1 0 d");
    ASSERT_EQ(x->EntTextN(), 4);
    EXPECT_EQ(x->EntText[0].fo, u"<ＭＳ ゴシック>");
    EXPECT_EQ(x->EntText[2].fo, u"<ＭＳ 明朝>");
    EXPECT_TRUE(sharesFace(*x, 0, 1));
    EXPECT_FALSE(sharesFace(*x, 1, 2));
    EXPECT_TRUE(sharesFace(*x, 2, 3));

    TJGdata w;
    for (const char16_t* face : {u"<ＭＳ 明朝>", u"<ＭＳ 明朝>", u"<ＭＳ 明朝>!", u"<ＭＳ 明朝>"}) {
        kevra::TJwwEntText t;
        t.fo = face;
        t.st = u"洋室";
        // SetEntNo comes before push_back, while EntTextN() is still the position the text is
        // about to take.
        w.SetEntNo(kevra::kEntText, w.EntTextN());
        w.EntText.push_back(t);
    }
    TJGdata r;
    ASSERT_TRUE(kevra::ReadJwwBytes(kevra::WriteJwwBytes(w), r).ok);
    ASSERT_EQ(r.EntTextN(), 4);
    EXPECT_EQ(r.EntText[2].fo, u"<ＭＳ 明朝>!");
    EXPECT_EQ(r.EntText[3].fo, u"<ＭＳ 明朝>");
    EXPECT_TRUE(sharesFace(r, 0, 1));
    EXPECT_FALSE(sharesFace(r, 1, 2));
}
