// A grid over the entities of one list, so that a drawing pass zoomed in on a large drawing visits
// only the entities near the view. Each entity is entered in the cells its box (view units) meets;
// one without a bound, or one spread over many cells, is kept apart and always visited. Made at the
// first pass after the list or the layer-group scales change, kept while they stay the same
// (entities are not edited once read, as for the search forms).
#pragma once

#include <cstdint>
#include <vector>

namespace kevra {

// A box in view units.
struct TCullBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class TViewIndex {
  public:
    // Whether the index was made for the n entries at data under the scales of `scales`.
    bool Fits(const void* data, int n, std::uint64_t scales) const {
        return data == data_ && n == n_ && scales == scales_;
    }
    // Makes the index of entries 0 .. n − 1; boxOf(i, box) gives entry i's box, or false when its
    // drawing has no known bound.
    template <class BoxOf>
    void Build(const void* data, int n, std::uint64_t scales, BoxOf boxOf) {
        std::vector<TCullBox> boxes(static_cast<std::size_t>(n > 0 ? n : 0));
        std::vector<char> bounded(boxes.size());
        for (int i = 0; i < n; ++i) bounded[i] = boxOf(i, boxes[i]);
        Make(boxes, bounded);
        data_ = data;
        n_ = n;
        scales_ = scales;
    }
    // The entries, ascending, whose boxes meet the window [x1, x2] × [y1, y2], every one without
    // a bound among them. False when the window takes in so much of the index that a walk over
    // every entry is as cheap (out is then not filled). The boxes are kept from Build, so an entry
    // of a cell the window touches is tested by its box alone, not by its renderer's geometry.
    bool Candidates(double x1, double y1, double x2, double y2, std::vector<int>& out) const;
    void Clear();

  private:
    // A box in single precision, rounded outwards: it contains the box it was made from.
    struct TBoxF {
        float x1, y1, x2, y2;
    };
    void Make(const std::vector<TCullBox>& boxes, const std::vector<char>& bounded);

    const void* data_ = nullptr;
    int n_ = -1;
    std::uint64_t scales_ = 0;
    double gx_ = 0, gy_ = 0, cw_ = 1, ch_ = 1;  // the grid's corner and cell size
    int cols_ = 0, rows_ = 0;
    std::vector<int> start_;    // cell c holds entries_[start_[c] .. start_[c + 1])
    std::vector<int> entries_;  // entry numbers, ascending within a cell
    std::vector<int> always_;   // entries visited whatever the view, ascending
    std::vector<TBoxF> boxes_;  // the box of every entry; all the plane for one without a bound
};

// The grids of every list the drawing pass walks, and the texts that are picture references
// (the only ones the pass's picture walk draws), for the text list at picturesOf.
struct TViewIndexes {
    TViewIndex sld2, sld3, sld4, sldC, sldE, sldO, sldG;
    TViewIndex line, circ, arc, pnt, mark, text, dim;
    std::vector<int> pictures;
    const void* picturesOf = nullptr;
    int picturesN = -1;
    void Clear();
};

}  // namespace kevra
