#include "model/read_ahead.h"

#include <utility>

#include "platform/platform.h"

namespace kevra {

namespace {

// Blocks read and not yet taken: enough for the reader to keep ahead through an uneven stretch;
// with one in the taker's hands and one being read, the buffers never number more than this + 2.
constexpr std::size_t kDepth = 2;
constexpr int kBuffers = static_cast<int>(kDepth) + 2;

}  // namespace

TReadAhead::TReadAhead(platform::FileBytesReader& file, std::size_t head, std::size_t block)
    : file_(file), head_(head), block_(block) {
    thread_ = std::thread([this] { Run(); });
}

TReadAhead::~TReadAhead() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TReadAhead::Run() {
    for (;;) {
        std::unique_ptr<unsigned char[]> buffer;
        {
            std::unique_lock lock(m_);
            changed_.wait(lock, [&] {
                return stop_ || (ready_.size() < kDepth && (!spare_.empty() || made_ < kBuffers));
            });
            if (stop_) return;
            if (!spare_.empty()) {
                buffer = std::move(spare_.back());
                spare_.pop_back();
            } else {
                ++made_;
            }
        }
        TBlock b;
        b.buffer = buffer ? std::move(buffer) : std::make_unique<unsigned char[]>(head_ + block_);
        // A read may give fewer bytes than asked without the file having ended.
        while (b.size < block_) {
            const std::ptrdiff_t got = file_.Read(
                reinterpret_cast<char*>(b.buffer.get() + head_ + b.size), block_ - b.size);
            if (got <= 0) {
                b.status = got < 0 ? TStatus::Failed : TStatus::End;
                break;
            }
            b.size += static_cast<std::size_t>(got);
        }
        const bool last = b.status != TStatus::More;
        {
            std::lock_guard lock(m_);
            ready_.push_back(std::move(b));
        }
        changed_.notify_all();
        if (last) return;
    }
}

TReadAhead::TBlock TReadAhead::Next() {
    std::unique_lock lock(m_);
    if (ended_) return {nullptr, 0, TStatus::End};
    changed_.wait(lock, [&] { return !ready_.empty(); });
    TBlock b = std::move(ready_.front());
    ready_.pop_front();
    ended_ = b.status != TStatus::More;
    lock.unlock();
    changed_.notify_all();
    return b;
}

void TReadAhead::GiveBack(std::unique_ptr<unsigned char[]> buffer) {
    if (!buffer) return;
    {
        std::lock_guard lock(m_);
        spare_.push_back(std::move(buffer));
    }
    changed_.notify_all();
}

}  // namespace kevra
