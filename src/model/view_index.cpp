// The grid of a list's entity boxes.
#include "model/view_index.h"

#include <algorithm>
#include <cmath>

namespace kevra {

namespace {

// An entity spread over more cells than this is visited always rather than entered everywhere.
constexpr long long kMaxCellsPerEntry = 16;

// The cell of coordinate v on a grid from g with cells of size d, n of them; clamped to the grid
// before the conversion to an integer, so that no value is out of its range.
int CellOf(double v, double g, double d, int n) {
    const double c = std::floor((v - g) / d);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(n - 1)));
}

// The float nearest below v, or above it: a box rounded outwards still contains the exact one.
float Below(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
}
float Above(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, HUGE_VALF) : f;
}

}  // namespace

void TViewIndex::Make(const std::vector<TCullBox>& boxes, const std::vector<char>& bounded) {
    start_.clear();
    entries_.clear();
    always_.clear();
    boxes_.clear();
    cols_ = rows_ = 0;
    const int n = static_cast<int>(boxes.size());
    // A box with a NaN in it is no bound (no comparison with it would hold).
    auto hasBound = [&](int i) {
        const TCullBox& b = boxes[i];
        return bounded[i] && !std::isnan(b.x1 + b.y1 + b.x2 + b.y2);
    };
    // Every entry keeps its box, those kept apart for their size too; one without a bound meets
    // every window.
    boxes_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TCullBox& b = boxes[i];
        if (hasBound(i))
            boxes_[i] = {Below(b.x1), Below(b.y1), Above(b.x2), Above(b.y2)};
        else
            boxes_[i] = {-HUGE_VALF, -HUGE_VALF, HUGE_VALF, HUGE_VALF};
    }
    // The grid spans the bounded boxes, about eight entries a cell.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (!bounded[i]) continue;
        const TCullBox& b = boxes[i];
        if (!any) {
            x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
            any = true;
        }
        x1 = std::min(x1, b.x1), y1 = std::min(y1, b.y1);
        x2 = std::max(x2, b.x2), y2 = std::max(y2, b.y2);
    }
    const double w = x2 - x1, h = y2 - y1;
    if (!any || !std::isfinite(w) || !std::isfinite(h)) {
        for (int i = 0; i < n; ++i) always_.push_back(i);
        return;
    }
    // About eight entries a cell, but cells no smaller than twice the typical entry, so that
    // most entries fall in a few cells (texts and circles are much larger than lines).
    std::vector<double> sizes;
    sizes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (bounded[i])
            sizes.push_back(std::max(boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1));
    }
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const double typical = sizes[sizes.size() / 2];
    const double fine = std::max(w, h) / std::max(1.0, std::sqrt(n / 8.0));
    const double cell = std::max({fine, typical, 1e-300});
    cols_ = static_cast<int>(std::clamp(std::ceil(w / cell), 1.0, 1024.0));
    rows_ = static_cast<int>(std::clamp(std::ceil(h / cell), 1.0, 1024.0));
    gx_ = x1;
    gy_ = y1;
    cw_ = w > 0 ? w / cols_ : 1.0;
    ch_ = h > 0 ? h / rows_ : 1.0;
    auto col = [&](double x) { return CellOf(x, gx_, cw_, cols_); };
    auto row = [&](double y) { return CellOf(y, gy_, ch_, rows_); };
    // Two passes: count the entries of each cell, then fill them in entry order.
    std::vector<int> count(static_cast<std::size_t>(cols_) * rows_ + 1, 0);
    auto cellsOf = [&](int i, auto&& visit) {
        const TCullBox& b = boxes[i];
        const int c1 = col(b.x1), c2 = col(b.x2), r1 = row(b.y1), r2 = row(b.y2);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) visit(r * cols_ + c);
    };
    std::vector<char> apart(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (hasBound(i)) {
            const TCullBox& b = boxes[i];
            const long long cells = (static_cast<long long>(col(b.x2)) - col(b.x1) + 1) *
                                    (static_cast<long long>(row(b.y2)) - row(b.y1) + 1);
            if (cells <= kMaxCellsPerEntry) {
                cellsOf(i, [&](int c) { ++count[c + 1]; });
                continue;
            }
        }
        apart[i] = 1;
        always_.push_back(i);
    }
    for (std::size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
    start_ = count;
    entries_.resize(static_cast<std::size_t>(count.back()));
    for (int i = 0; i < n; ++i) {
        if (!apart[i]) cellsOf(i, [&](int c) { entries_[count[c]++] = i; });
    }
}

bool TViewIndex::Candidates(double x1, double y1, double x2, double y2,
                            std::vector<int>& out) const {
    out.clear();
    if (n_ <= 0) return true;
    // Compared in double: the window is not rounded, only the boxes (outwards).
    auto meets = [&](int i) {
        const TBoxF& b = boxes_[i];
        return b.x1 <= x2 && b.x2 >= x1 && b.y1 <= y2 && b.y2 >= y1;
    };
    // Is the window beyond the grid altogether?
    if (cols_ > 0 && !(x2 < gx_ || y2 < gy_ || x1 > gx_ + cw_ * cols_ || y1 > gy_ + ch_ * rows_)) {
        const int c1 = CellOf(x1, gx_, cw_, cols_), c2 = CellOf(x2, gx_, cw_, cols_);
        const int r1 = CellOf(y1, gy_, ch_, rows_), r2 = CellOf(y2, gy_, ch_, rows_);
        long long total = 0;
        for (int r = r1; r <= r2; ++r) total += start_[r * cols_ + c2 + 1] - start_[r * cols_ + c1];
        if (total + static_cast<long long>(always_.size()) > n_ / 4) return false;
        for (int r = r1; r <= r2; ++r) {
            for (int k = start_[r * cols_ + c1], end = start_[r * cols_ + c2 + 1]; k < end; ++k) {
                if (meets(entries_[k])) out.push_back(entries_[k]);
            }
        }
    }
    for (int i : always_)
        if (meets(i)) out.push_back(i);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

void TViewIndex::Clear() {
    std::vector<int>().swap(start_);
    std::vector<int>().swap(entries_);
    std::vector<int>().swap(always_);
    std::vector<TBoxF>().swap(boxes_);
    data_ = nullptr;
    n_ = -1;
    scales_ = 0;
    cols_ = rows_ = 0;
}

void TViewIndexes::Clear() {
    for (TViewIndex* x : {&sld2, &sld3, &sld4, &sldC, &sldE, &sldO, &sldG, &line, &circ, &arc, &pnt,
                          &mark, &text, &dim})
        x->Clear();
    std::vector<int>().swap(pictures);
    picturesOf = nullptr;
    picturesN = -1;
}

}  // namespace kevra
