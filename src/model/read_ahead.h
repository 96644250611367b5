// TReadAhead: a file read block by block on a thread of its own, a couple of blocks ahead of the
// parser that takes them, so that copying the file's bytes from the system's cache runs beside the
// parsing instead of between its steps.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kevra {

namespace platform {
class FileBytesReader;
}

class TReadAhead {
  public:
    enum class TStatus { More, End, Failed };
    struct TBlock {
        // head + block bytes; the block's bytes start head bytes in, leaving room in front for
        // bytes the taker kept of the block before.
        std::unique_ptr<unsigned char[]> buffer;
        std::size_t size = 0;  // bytes read into it
        TStatus status =
            TStatus::More;  // End: nothing after these; Failed: a read failed after them
    };

    // Starts reading the file from where it stands. The file must outlive this object.
    TReadAhead(platform::FileBytesReader& file, std::size_t head, std::size_t block);
    // Stops the thread, whether or not every block was taken.
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The next block, waiting for it to be read. After a block that is not More, every call
    // gives an empty block with End.
    TBlock Next();
    // The buffer of a block taken before, for a block to come. Only buffers this object gave.
    void GiveBack(std::unique_ptr<unsigned char[]> buffer);

    std::size_t head() const { return head_; }

  private:
    void Run();

    platform::FileBytesReader& file_;
    const std::size_t head_, block_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<TBlock> ready_;
    std::vector<std::unique_ptr<unsigned char[]>> spare_;
    int made_ = 0;        // buffers made so far
    bool stop_ = false;   // the thread is to stop
    bool ended_ = false;  // the last block has been taken
    std::thread thread_;
};

}  // namespace kevra
