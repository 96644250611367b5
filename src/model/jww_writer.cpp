// Writer of Jw_cad drawing and part files: the layout the reader reads, field by field, with the
// settings the model does not hold written as zeros.
#include "model/jww_writer.h"

#include <cmath>
#include <cstring>
#include <map>

#include "model/jww_archive.h"
#include "platform/textcodec.h"
#include "text/text_draw.h"
#include "text/text_entity.h"

namespace kevra {

using jww::TClass;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Multiplying by this turns degrees into radians, as for arcs and marks. Moji divides by it
// instead, because a text's angle is stored in degrees.
constexpr double kDegToRad = kPi / 180.0;
constexpr std::uint16_t kVerticalText = 0x0020;

// Appends primitive values, strings and object tags to a caller-owned buffer, which must outlive
// this object. It also carries the state that makes tags depend on what came before: the classes
// already named and the running index. One instance must therefore write a whole file from front
// to back, since a second one would number classes afresh.
class TOut {
  public:
    TOut(std::string& s, std::uint32_t version, bool wide, bool cp932)
        : s_(s), version_(version), wide_(wide), cp932_(cp932) {}

    // Masking to the low byte lets the wider writers pass shifted values without trimming them
    // first. Every multi-byte value is built from this, low byte first, so the output does not
    // depend on the host's byte order.
    void U8(unsigned v) { s_.push_back(static_cast<char>(v & 0xFF)); }
    void U16(unsigned v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
    // The bit pattern is copied through memcpy, which avoids aliasing trouble, and goes out with
    // its low 32 bits first.
    void F64(double d) {
        std::uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Zeros(std::size_t n) { s_.append(n, '\0'); }

    // Stores a length in the shortest of three forms. Values below 0xFF take one byte; 0xFF itself
    // is the escape, so 255 already needs the next form. For example, 300 becomes FF 2C 01. Both
    // 0xFFFE and 0xFFFF are kept out of the 16-bit form and use the 32-bit one, where 0xFFFF is
    // the second escape.
    void Length(std::uint64_t n) {
        if (n < 0xFF) {
            U8(static_cast<unsigned>(n));
        } else if (n < 0xFFFE) {
            U8(0xFF);
            U16(static_cast<unsigned>(n));
        } else {
            U8(0xFF);
            U16(0xFFFF);
            U32(static_cast<std::uint32_t>(n));
        }
    }
    // Picks the narrowest encoding allowed: plain bytes when every unit is below 0x80, then CP932
    // if enabled and the whole string encodes, then UTF-16. The length prefix counts bytes in the
    // first two cases but 16-bit units in the last. With wide_ set, even ASCII text goes out as
    // UTF-16.
    void String(std::u16string_view s) {
        bool ascii = !wide_;
        for (char16_t c : s) ascii = ascii && c < 0x80;
        if (ascii) {
            Length(s.size());
            for (char16_t c : s) U8(c);
            return;
        }
        // Encoding goes to a local buffer because the byte count must be written before the bytes,
        // and because a failed conversion must leave nothing in the output before the UTF-16
        // fallback.
        std::string bytes;
        if (cp932_ && !wide_ && platform::EncodeCp932(s, bytes)) {
            Length(bytes.size());
            s_ += bytes;
            return;
        }
        // The escape and marker come before the length, telling a reader that 16-bit units follow
        // rather than bytes.
        U8(0xFF);
        U16(jww::kUnicodeMarker);
        Length(s.size());
        for (char16_t c : s) U16(c);
    }
    // Counts differ from string lengths: the short form is 16 bits, with 0xFFFF as the escape to
    // 32 bits. A count of 65534 takes two bytes, while 65535 takes six.
    void Count(std::uint64_t n) {
        if (n < 0xFFFF) {
            U16(static_cast<unsigned>(n));
        } else {
            U16(0xFFFF);
            U32(static_cast<std::uint32_t>(n));
        }
    }

    // The tag of an object of class cls: the class's name the first time, a reference after.
    void Tag(TClass cls) {
        // Classes and objects share one index sequence. If the first index is f, writing Sen, Sen,
        // Ten gives class Sen f, its objects f+1 and f+2, class Ten f+3 and its object f+4; the
        // second Sen tag refers back to f. Call this exactly once per tagged object, in file
        // order, or later references point to the wrong class.
        auto found = classes_.find(cls);
        if (found == classes_.end()) {
            U16(jww::kNewClassTag);
            U16(version_);  // Jw_cad writes its version as the schema
            const std::string_view name = jww::kClassNames[static_cast<int>(cls)];
            U16(static_cast<unsigned>(name.size()));
            s_.append(name);
            classes_.emplace(cls, next_++);
        } else if (found->second < jww::kBigObjectTag) {
            // The short form has room only for indices below kBigObjectTag; larger ones need the
            // escape and a 32-bit reference below.
            U16(jww::kClassTag | found->second);
        } else {
            U16(jww::kBigObjectTag);
            U32(jww::kBigClassTag | found->second);
        }
        // The object itself takes an index too, on top of the one its class took if it was new.
        ++next_;
    }

    // Writes the attributes that begin each entity record. Style and pen are separate arguments
    // because several kinds store something other than their Ltp and Col there. The width field
    // exists only from kWidthVersion on, so the record's size depends on the version.
    void Base(const TJwwEntAttr& a, std::uint32_t group, int style, int pen, std::uint16_t flags) {
        U32(group);
        U8(static_cast<unsigned>(style));
        U16(static_cast<unsigned>(pen));
        if (version_ >= jww::kWidthVersion) U16(static_cast<unsigned>(a.Wid));
        U16(static_cast<unsigned>(a.Lay));
        U16(static_cast<unsigned>(a.LGrp));
        U16(flags);
    }

    std::uint32_t version() const { return version_; }

  private:
    std::string& s_;
    std::uint32_t version_;
    bool wide_;
    bool cp932_;
    std::map<TClass, std::uint32_t> classes_;
    std::uint32_t next_ = jww::kFirstIndex;
};

// Turns a drawing model and its write options into one file. Drawing drives the order: it numbers
// the block names, then writes the header, the main entity list and the definitions. Coordinates
// held in the model are divided by their layer group's scale on the way out. An instance serves
// for one call of Drawing, since the tag indices and name numbers build up in it.
class TWriter {
  public:
    TWriter(std::string& s, const TJwwWriteOptions& o)
        : out_(s, o.version, o.wideStrings, o.cp932Strings), o_(o) {}

    void Drawing(const TJGdata& d);

  private:
    TOut out_;
    // Held by reference, so the options must outlive the writer.
    const TJwwWriteOptions& o_;
    // Filled by Drawing before any entity is written; block insertions look up their definition's
    // number here.
    std::map<std::u16string, std::uint32_t> numberOfName_;

    void Header(const TJGdata& d);
    void PartHeader(const TJGdata& d);
    // Every entity of d in index order; blocks as insertions when withBlocks.
    std::size_t CountEntities(const TJGdata& d, bool withBlocks) const;
    void Entities(const TJGdata& d, bool withBlocks);
    void Sen(const TJwwEntLine& e, double s);
    void SenBody(const TJwwEntLine& e, double s, std::uint32_t group);
    void Moji(const TJwwEntText& e, double s);
    void Ten(const TJwwEntAttr& a, double x, double y, const TJwwEntMark* mark);
    void Insert(const TJwwWriteInsert& i);
    template <class T>
    void Round(const T& e, double s, int style, double extra);
};

// Writes a line without a tag, so that a dimension can embed lines in its own record without using
// up object indices.
void TWriter::SenBody(const TJwwEntLine& e, double s, std::uint32_t group) {
    out_.Base(e.att, group, e.att.Ltp, e.att.Col, 0);
    out_.F64(e.x1 / s);
    out_.F64(e.y1 / s);
    out_.F64(e.x2 / s);
    out_.F64(e.y2 / s);
}

void TWriter::Sen(const TJwwEntLine& e, double s) {
    // A curve number that is zero or negative is stored as group 0; positive ones are kept.
    SenBody(e, s, static_cast<std::uint32_t>(e.CrvNo > 0 ? e.CrvNo : 0));
}

// Like SenBody, this writes no tag, because it serves both free texts and the value text inside a
// dimension. Only positions are divided by the scale; the character width, height and spacing go
// out as held.
void TWriter::Moji(const TJwwEntText& e, double s) {
    int style = 0;
    const std::u16string face = FaceOfMarks(e.fo, style);
    out_.Base(e.att, 0, e.att.Ltp, e.att.Col, e.no == 1 ? kVerticalText : 0);
    const double x = e.x1 / s, y = e.y1 / s;
    out_.F64(x);
    out_.F64(y);
    // The model holds the end as a vector from the start, while the file holds an end point, so
    // the two are added after scaling.
    out_.F64(x + e.x2 / s);
    out_.F64(y + e.y2 / s);
    // The remainder drops any style already folded into the number before the style from the font
    // marks is added. A cn of 10003 with a bold face gives 3 + 20000 = 20003; italic and bold
    // together would give 30003. A negative cn becomes 0.
    std::uint32_t type = static_cast<std::uint32_t>(e.cn >= 0 ? e.cn % 10000 : 0);
    if (style & kTextItalic) type += 10000;
    if (style & kTextBold) type += 20000;
    out_.U32(type);
    out_.F64(e.mw);
    out_.F64(e.mh);
    out_.F64(e.md);
    // The angle is derived from the direction vector rather than read from a field, so the two
    // cannot disagree. A zero vector gives 0.
    out_.F64(std::atan2(e.y2, e.x2) / kDegToRad);
    out_.String(face);
    out_.String(e.st);
}

// Serves plain points and marks. A non-null mark changes the style to kMarkStyle and adds three
// fields at the end, so style and record length must change together. The position must already be
// divided by the scale.
void TWriter::Ten(const TJwwEntAttr& a, double x, double y, const TJwwEntMark* mark) {
    out_.Base(a, 0, mark ? jww::kMarkStyle : 1, a.Col, 0);
    out_.F64(x);
    out_.F64(y);
    out_.U32(0);  // not a temporary point
    if (mark) {
        out_.I32(mark->cod);
        out_.F64(mark->ang * kDegToRad);
        out_.F64(mark->bai);
    }
}

// Writes the tag itself and stores position, factors and rotation unchanged, so callers holding
// model coordinates must divide them by the scale first.
void TWriter::Insert(const TJwwWriteInsert& i) {
    out_.Tag(TClass::Block);
    out_.Base(i.att, 0, 1, i.att.Col, 0);
    out_.F64(i.px);
    out_.F64(i.py);
    out_.F64(i.sx);
    out_.F64(i.sy);
    out_.F64(i.rad);
    out_.U32(i.number);
}

// Shared by the round solids, which use the same class as the polygons and are told apart by
// style. Only centre and radius are scaled here; a caller whose extra value is a length must scale
// it before the call.
template <class T>
void TWriter::Round(const T& e, double s, int style, double extra) {
    out_.Tag(TClass::Solid);
    out_.Base(e.att, 0, style, e.att.Col, 0);
    for (double v : {e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, extra}) out_.F64(v);
    // The colour field is present only for this pen, so its condition must match the pen written
    // in the base record.
    if (e.att.Col == jww::kOwnColourPen) out_.I32(e.Color);
}

// The count precedes the list in the file, so this must leave out blocks under the same condition
// as Entities.
std::size_t TWriter::CountEntities(const TJGdata& d, bool withBlocks) const {
    std::size_t n = 0;
    for (const TJwwEntNo& k : d.EntNo) n += (k.yn != kEntBlk || withBlocks) ? 1 : 0;
    return n;
}

// EntNo gives the order across kinds: yn picks the array and no is the index in it. Each entity is
// scaled by its own layer group in d, so a definition's body uses the body's scales, not the main
// drawing's.
void TWriter::Entities(const TJGdata& d, bool withBlocks) {
    for (const TJwwEntNo& k : d.EntNo) {
        const std::size_t i = static_cast<std::size_t>(k.no);
        switch (k.yn) {
            case kEntLine: {
                const TJwwEntLine& e = d.EntLine[i];
                out_.Tag(TClass::Sen);
                Sen(e, d.GetLGrpScale(e.att.LGrp));
                break;
            }
            case kEntCircle: {
                const TJwwEntCircle& e = d.EntCirc[i];
                const double s = d.GetLGrpScale(e.att.LGrp);
                out_.Tag(TClass::Enko);
                out_.Base(e.att, 0, e.att.Ltp, e.att.Col, 0);
                // A full circle is stored as an arc: start 0, sweep 2π, tilt 0, flattening 1,
                // followed by the whole-circle flag.
                for (double v : {e.cx / s, e.cy / s, e.cr / s, 0.0, 2 * kPi, 0.0, 1.0}) out_.F64(v);
                out_.U32(1);
                break;
            }
            case kEntArc: {
                const TJwwEntArc& e = d.EntArc[i];
                const double s = d.GetLGrpScale(e.att.LGrp);
                // Only a difference of exactly 360 degrees sets the whole flag. The file stores a
                // start and a sweep, so an arc from 30 to 120 degrees goes out as about 0.5236 and
                // 1.5708 radians with flag 0.
                const bool whole = e.ea - e.sa == 360.0;
                out_.Tag(TClass::Enko);
                out_.Base(e.att, 0, e.att.Ltp, e.att.Col, 0);
                for (double v : {e.cx / s, e.cy / s, e.cr / s, e.sa * kDegToRad,
                                 (e.ea - e.sa) * kDegToRad, e.ka * kDegToRad, e.he})
                    out_.F64(v);
                out_.U32(whole ? 1 : 0);
                break;
            }
            case kEntText: {
                const TJwwEntText& e = d.EntText[i];
                out_.Tag(TClass::Moji);
                Moji(e, d.GetLGrpScale(e.att.LGrp));
                break;
            }
            case kEntPnt: {
                const TJwwEntPnt& e = d.EntPnt[i];
                const double s = d.GetLGrpScale(e.att.LGrp);
                out_.Tag(TClass::Ten);
                Ten(e.att, e.px / s, e.py / s, nullptr);
                break;
            }
            case kEntMark: {
                const TJwwEntMark& e = d.EntMark[i];
                const double s = d.GetLGrpScale(e.att.LGrp);
                out_.Tag(TClass::Ten);
                Ten(e.att, e.px / s, e.py / s, &e);
                break;
            }
            case kEntDim: {
                const TJwwEntDim& e = d.EntDim[i];
                out_.Tag(TClass::Sunpou);
                out_.Base(e.att, 0, e.att.Ltp, e.att.Col, 0);
                // The line and the value text carry their own attributes, so each is scaled by its
                // own layer group. They are parts of the dimension's record and get no tags; the
                // line's curve number is dropped.
                SenBody(e.lin, d.GetLGrpScale(e.lin.att.LGrp), 0);
                TJwwEntText t = e.txt;
                t.no = 0;  // the value text is a dimension's by its place, not by a flag
                Moji(t, d.GetLGrpScale(e.txt.att.LGrp));
                if (out_.version() >= jww::kDimExtrasVersion) {
                    // Not an SXF dimension: its extension lines and points are left empty.
                    out_.U16(0);
                    const TJwwEntLine none;
                    SenBody(none, 1, 0);
                    SenBody(none, 1, 0);
                    for (int p = 0; p < 4; ++p) Ten(TJwwEntAttr{}, 0, 0, nullptr);
                }
                break;
            }
            case kEntBlk: {
                // Must skip exactly the blocks that CountEntities leaves out. Names inside a
                // definition's body are not numbered by Drawing; a definition's insertions come
                // from its inserts list instead.
                if (!withBlocks) break;
                const TJwwEntBlk& e = d.EntBlk[i];
                const double s = d.GetLGrpScale(e.att.LGrp);
                TJwwWriteInsert ins;
                ins.att = e.att;
                ins.px = e.px / s;
                ins.py = e.py / s;
                // Throws if the name is unknown. Drawing prevents that by numbering every block
                // name of the main drawing first.
                ins.number = numberOfName_.at(e.nam);
                Insert(ins);
                break;
            }
            case kEntSld2:
            case kEntSld3:
            case kEntSld4: {
                // Corners 1 to 4 are stored as 1, 4, 2, 3; fewer corners repeat the last.
                const TJwwEntAttr* att = nullptr;
                int colour = 0;
                double p[8];
                if (k.yn == kEntSld2) {
                    const TJwwEntSld2& e = d.EntSld2[i];
                    att = &e.att, colour = e.Color;
                    // Repeating the last corner keeps the record at four points. With the stored
                    // order 1, 4, 2, 3, a triangle goes out as corners 1, 3, 2, 3.
                    const double v[8] = {e.x1, e.y1, e.x2, e.y2, e.x2, e.y2, e.x2, e.y2};
                    std::memcpy(p, v, sizeof p);
                } else if (k.yn == kEntSld3) {
                    const TJwwEntSld3& e = d.EntSld3[i];
                    att = &e.att, colour = e.Color;
                    const double v[8] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x3, e.y3};
                    std::memcpy(p, v, sizeof p);
                } else {
                    const TJwwEntSld4& e = d.EntSld4[i];
                    att = &e.att, colour = e.Color;
                    const double v[8] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
                    std::memcpy(p, v, sizeof p);
                }
                const double s = d.GetLGrpScale(att->LGrp);
                out_.Tag(TClass::Solid);
                // Round puts its shape in this same style field, so a line type above kMarkStyle
                // is replaced by 1 instead of being passed through.
                out_.Base(*att, 0, att->Ltp <= jww::kMarkStyle ? att->Ltp : 1, att->Col, 0);
                for (int c : {0, 3, 1, 2}) {
                    out_.F64(p[2 * c] / s);
                    out_.F64(p[2 * c + 1] / s);
                }
                if (att->Col == jww::kOwnColourPen) out_.I32(colour);
                break;
            }
            case kEntSldC:
            case kEntSldE: {
                const TJwwEntSldC& e = k.yn == kEntSldC ? d.EntSldC[i] : d.EntSldE[i];
                Round(e, d.GetLGrpScale(e.att.LGrp),
                      k.yn == kEntSldC ? jww::kSolidCircle : jww::kSolidOutline, e.fl);
                break;
            }
            case kEntSldO:
            case kEntSldG: {
                const TJwwEntSldD& e = k.yn == kEntSldO ? d.EntSldO[i] : d.EntSldG[i];
                const double s = d.GetLGrpScale(e.att.LGrp);
                // For rings the extra value is the inner radius, a length, hence the division; the
                // two kinds above pass fl unscaled.
                Round(e, s, k.yn == kEntSldO ? jww::kSolidRing1 : jww::kSolidRing2, e.ri / s);
                break;
            }
            default:
                break;
        }
    }
}

// Fields are positional, so every write and every zero run must keep its size and place, or all
// that follows shifts. The layer states, names, group scales and text styles come from the model.
void TWriter::Header(const TJGdata& d) {
    out_.String(u"");  // memo
    out_.U32(3);       // A3
    out_.I32(d.CurLGrp);
    for (int g = 0; g < 16; ++g) {
        out_.I32(d.LGrpStat[g]);
        // The model knows the current layer only for the current group; the other groups get layer
        // 0.
        out_.I32(g == d.CurLGrp ? d.CurLay : 0);
        out_.F64(d.LGrpScale[g]);
        out_.U32(0);
        for (int l = 0; l < 16; ++l) {
            // Layer states lie in one flat array, sixteen per group: group 2, layer 3 is entry 35.
            out_.I32(d.LayStat[g * 16 + l]);
            out_.U32(0);
        }
    }
    out_.Zeros(14 * 4 + 5 * 4 + 4 + 4 + 3 * 8 + 2 * 4 + 5 * 8);
    for (const std::u16string& s : d.LayName) out_.String(s);
    for (const std::u16string& s : d.LGrpName) out_.String(s);
    const std::uint32_t v = out_.version();
    out_.Zeros(2 * 8 + 4 + 8);
    // From here the size depends on the version. These conditions must agree with the version
    // number Drawing has already written, since both come from out_.
    if (v >= 300) out_.Zeros(2 * 8);
    out_.Zeros(4 + 3 * 8 + 3 * 8);
    out_.Zeros(v >= 300 ? 8 * (3 * 8 + 4) + 3 * 8 + 4 + 3 * 8 + 4 : 4 * (3 * 8));
    out_.Zeros(11 * 8 + 10 * 8 + 10 * (2 * 4 + 8) + 8 * 16 + 5 * 20 + 4 * 16 + 11 * 4);
    if (v >= 223) out_.Zeros(2 * 4 + 3 * 4 + 5 * 8);
    if (v >= 225) out_.Zeros(4 * 8);
    if (v >= 230) out_.Zeros(2 * 4);
    if (v >= 420) {
        out_.Zeros(257 * 2 * 4);
        for (int k = 0; k < 257; ++k) {
            // Strings go through String rather than into a zero run because their stored form
            // depends on the wide-string setting.
            out_.String(u"");
            out_.Zeros(2 * 4 + 8);
        }
        out_.Zeros(33 * 4 * 4);
        for (int k = 0; k < 33; ++k) {
            out_.String(u"");
            out_.Zeros(4 + 10 * 8);
        }
    }
    // The text styles are numbered 1 to 10; entry 0 of the array is not stored.
    for (int k = 1; k <= 10; ++k) {
        const TJwwMojisyu& m = d.Mojisyu[static_cast<std::size_t>(k)];
        out_.F64(m.w);
        out_.F64(m.h);
        out_.F64(m.d);
        out_.I32(m.c);
    }
    out_.Zeros(3 * 8 + 2 * 4 + 2 * 8 + 4 + 6 * 8);
}

// The short header of a part file: of the model it keeps only the group scales, which a reader
// needs to undo the division of the coordinates.
void TWriter::PartHeader(const TJGdata& d) {
    out_.Zeros(2 * 8);
    for (double s : d.LGrpScale) out_.F64(s);
    out_.Zeros(6 * 4 + 6 * 8 + 4 * 8);
}

void TWriter::Drawing(const TJGdata& d) {
    // Definitions: those asked for, then an empty one for each block name without one.
    std::vector<TJwwWriteDef> defs = o_.defs;
    // New numbers start above the highest one requested, so they cannot clash: definitions 1 and 5
    // make the next one 6. If several definitions share a name, emplace keeps the first number for
    // lookups by name.
    std::uint32_t next = 1;
    for (const TJwwWriteDef& def : defs) {
        numberOfName_.emplace(def.name, def.number);
        next = std::max(next, def.number + 1);
    }
    // Runs before any entity is written, because insertions in the main list precede the
    // definitions they refer to.
    for (const TJwwEntBlk& b : d.EntBlk) {
        if (numberOfName_.count(b.nam)) continue;
        numberOfName_.emplace(b.nam, next);
        TJwwWriteDef def;
        def.number = next++;
        def.name = b.nam;
        defs.push_back(def);
    }

    if (o_.part) {
        // The magic is padded with dots to a fixed width, so the version that follows sits at a
        // constant offset.
        std::string magic(jww::kPartMagicBytes, '.');
        magic.replace(0, jww::kPartMagic.size(), jww::kPartMagic);
        for (char c : magic) out_.U8(static_cast<unsigned char>(c));
        out_.U32(out_.version());
        PartHeader(d);
    } else {
        for (char c : jww::kDrawingMagic) out_.U8(static_cast<unsigned char>(c));
        out_.U32(out_.version());
        Header(d);
    }

    // The count covers both the model's entities and the extra insertions written straight after
    // them.
    out_.Count(CountEntities(d, true) + o_.inserts.size());
    Entities(d, true);
    for (const TJwwWriteInsert& i : o_.inserts) Insert(i);

    out_.Count(defs.size());
    // Each definition is a tagged object with its own counted list nested inside. Tags continue
    // the same numbering as the main list, so a class first seen there is only referenced here.
    for (const TJwwWriteDef& def : defs) {
        out_.Tag(TClass::List);
        out_.Base(TJwwEntAttr{}, 0, 1, 1, 0);
        out_.U32(def.number);
        out_.U32(1);  // in use
        out_.U32(0);  // time
        out_.String(def.name);
        // A definition without a body is valid and may hold insertions alone; with neither, it
        // gets a count of 0.
        out_.Count((def.body ? CountEntities(*def.body, false) : 0) + def.inserts.size());
        if (def.body) Entities(*def.body, false);
        for (const TJwwWriteInsert& i : def.inserts) Insert(i);
    }
    // The list of images ends a drawing of a recent enough version and is written as empty; part
    // files have none.
    if (!o_.part && out_.version() >= jww::kImagesVersion) out_.U32(0);
}

}  // namespace

std::string WriteJwwBytes(const TJGdata& d, const TJwwWriteOptions& options) {
    std::string bytes;
    TWriter(bytes, options).Drawing(d);
    return bytes;
}

// Builds a chain in which each level inserts the next one twice, so the expanded size grows as a
// power of two while the file stays small. With levels 3, block 1 holds two of 2, block 2 two of
// 3, and block 3 the bottom, which is shown 4 times. levels must be at least 1, since the top
// insertion refers to number 1.
TJwwWriteOptions DoublingBlocks(std::uint32_t levels, std::shared_ptr<const TJGdata> bottom) {
    TJwwWriteOptions o;
    for (std::uint32_t k = 1; k <= levels; ++k) {
        TJwwWriteInsert next;
        next.number = k + 1;
        next.px = 1;
        if (k < levels)
            o.defs.push_back({k, u"doubling", nullptr, {next, next}});
        else
            o.defs.push_back({k, u"doubling", bottom, {}});
    }
    TJwwWriteInsert top;
    top.number = 1;
    o.inserts.push_back(top);
    return o;
}

// Defines one block and inserts it count times on a grid 200 wide, filled row by row. Insertion
// 450 lands in column 50 of row 2, at 50 and 2 times step. A count of 0 leaves the definition
// without insertions.
TJwwWriteOptions RepeatedBlock(int count, std::shared_ptr<const TJGdata> body, double step) {
    TJwwWriteOptions o;
    o.defs.push_back({1, u"repeated@@SfigorgFlag@@4", std::move(body), {}});
    for (int i = 0; i < count; ++i) {
        TJwwWriteInsert ins;
        ins.number = 1;
        ins.px = (i % 200) * step;
        ins.py = (i / 200) * step;
        o.inserts.push_back(ins);
    }
    return o;
}

std::shared_ptr<TJGdata> LinesAndText(int lines, std::u16string_view text) {
    auto d = std::make_shared<TJGdata>();
    d->Zusun = true;
    for (int i = 0; i < lines; ++i) {
        // The number is registered before the line is added, so the current count is the index the
        // new line will get.
        d->SetEntNo(kEntLine, d->EntLineN());
        TJwwEntLine& l = d->EntLine.emplace_back();
        // End points are spread evenly round the unit circle: 4 lines end at about (1, 0), (0, 1),
        // (-1, 0) and (0, -1). With no lines the loop body never runs, so the division is not
        // reached.
        const double a = 6.283185307179586 * i / lines;
        l.x2 = std::cos(a);
        l.y2 = std::sin(a);
        // Starting at 1 gives each line a group of its own, as Sen stores 0 for no group.
        l.CrvNo = i + 1;
    }
    if (!text.empty()) {
        d->SetEntNo(kEntText, d->EntTextN());
        TJwwEntText& t = d->EntText.emplace_back();
        t.mw = t.mh = 2.5;
        // One character width per UTF-16 unit, so four units give a length of 10; a surrogate pair
        // counts twice.
        t.x2 = 2.5 * static_cast<double>(text.size());
        t.fo = u"<ＭＳ ゴシック>";
        t.st = text;
    }
    return d;
}

}  // namespace kevra
