// Reading name and size out of picture reference texts.
#include <gtest/gtest.h>

#include "graphics/image_text.h"
#include "platform/platform.h"

// Each row's text goes through both ParseImageText and IsImageText, so the two must agree on what
// a reference is: the exact upper-case prefix at the very start and a comma after the name.
TEST(ParseImageText, Cases) {
    struct Case {
        std::u16string text;
        std::u16string name;
        // A lone size field serves for both, so "100" gives 100 by 100.
        double width, height;
        bool isImage;
    } cases[] = {
        {u"^@BMplan.bmp,100,50", u"plan.bmp", 100, 50, true},
        {u"^@BMplan.bmp,100", u"plan.bmp", 100, 100, true},
        {u"^@BMplan.bmp,100,50,0,1,2", u"plan.bmp", 100, 50, true},
        {u"^@BM図面 1.jpg,1e2,2.5", u"図面 1.jpg", 100, 2.5, true},
        {u"^@BMplan.bmp,100 ,50", u"plan.bmp", 0, 50, true},  // a trailing blank spoils the number
        {u"^@BM,5,6", u"", 5, 6, true},
        {u"^@BMa,,7", u"a", 0, 7, true},
        {u"^@BMa,10,", u"a", 10, 0, true},  // an empty second field is no missing one
        {u"^@BMplan.bmp", u"", 0, 0, false},
        {u"^@bmplan.bmp,100,50", u"", 0, 0, false},
        {u"x^@BMplan.bmp,100,50", u"", 0, 0, false},
        {u"", u"", 0, 0, false},
    };
    for (const Case& c : cases) {
        // No row expects these starting values, so a parse that leaves an output unset fails, even
        // for texts that are not references.
        std::u16string name = u"stale";
        double w = -1, h = -1;
        kevra::ParseImageText(c.text, name, w, h);
        const std::string label = kevra::platform::ToUtf8(c.text);
        EXPECT_EQ(name, c.name) << label;
        // Exact comparison works because every expected size, 2.5 included, is exact in binary.
        EXPECT_EQ(w, c.width) << label;
        EXPECT_EQ(h, c.height) << label;
        EXPECT_EQ(kevra::IsImageText(c.text), c.isImage) << label;
    }
}
