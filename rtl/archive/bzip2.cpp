#include "rtl/archive/bzip2.h"

#include <memory>

namespace {

/// Each stream asks for the same few blocks of some megabytes. Handing those back to the system and faulting them in
/// again takes longer than compressing a small file, so a thread keeps them for its next stream.
class BlockPool {
public:
    void* take(std::size_t size)
    {
        auto block = std::ranges::find_if(m_blocks, [=](const Block& b) { return !b.inUse && b.size == size; });
        if (block == m_blocks.end()) {
            if (m_blocks.size() >= MostBlocks)
                std::erase_if(m_blocks, [](const Block& b) { return !b.inUse; });
            block = m_blocks.insert(m_blocks.end(), {std::unique_ptr<char[]>(new (std::nothrow) char[size]), size});
        }
        block->inUse = true;
        return block->memory.get();
    }

    void giveBack(const void* memory)
    {
        for (Block& block : m_blocks)
            block.inUse = block.inUse && block.memory.get() != memory;
    }

private:
    static constexpr std::size_t MostBlocks = 8;

    struct Block {
        std::unique_ptr<char[]> memory;
        std::size_t size;
        bool inUse = false;
    };
    std::vector<Block> m_blocks;
};

thread_local BlockPool G_pool;

} // namespace

BzipStream::BzipStream()
{
    m_stream.bzalloc = [](void*, int count, int size) { return G_pool.take(static_cast<std::size_t>(count) * size); };
    m_stream.bzfree = [](void*, void* memory) { G_pool.giveBack(memory); };
}
