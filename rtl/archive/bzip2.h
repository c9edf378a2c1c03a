#pragma once
/// libbzip2's streams, ended however the scope is left.

#include "rtl/archive/archive.h"

#include <bzlib.h>

class BzipStream {
public:
    BzipStream(const BzipStream&) = delete;

    /// The input must stay in place until it is used up.
    void feed(std::string_view input)
    {
        m_stream.next_in = const_cast<char*>(input.data());
        m_stream.avail_in = input.size();
    }
    bool hasInput() const { return m_stream.avail_in > 0; }

    /// What the latest step produced.
    std::string_view output() const { return {m_output, sizeof m_output - m_stream.avail_out}; }

protected:
    BzipStream();
    ~BzipStream() = default;

    bz_stream* withEmptyOutput()
    {
        m_stream.next_out = m_output;
        m_stream.avail_out = sizeof m_output;
        return &m_stream;
    }

    bz_stream m_stream{};

private:
    char m_output[DVArchive::BlockSize];
};

/// A stream that could not be started fails at its first step.
class Compressor : public BzipStream {
public:
    Compressor(int blockSize, int workFactor) { BZ2_bzCompressInit(&m_stream, blockSize, 0, workFactor); }
    ~Compressor() { BZ2_bzCompressEnd(&m_stream); }

    int step(int action) { return BZ2_bzCompress(withEmptyOutput(), action); }
};

class Decompressor : public BzipStream {
public:
    Decompressor() { BZ2_bzDecompressInit(&m_stream, 0, 0); }
    ~Decompressor() { BZ2_bzDecompressEnd(&m_stream); }

    int step() { return BZ2_bzDecompress(withEmptyOutput()); }
    /// Whether another step can do nothing without new input.
    bool isStarved() const { return !hasInput() && m_stream.avail_out > 0; }
};
