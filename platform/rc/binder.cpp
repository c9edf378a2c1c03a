/*
 * Writes and reads a block made of the resources' bytes, an index and a trailer, in that order. A
 * resource file is such a block alone, while a program carries it at its end, where
 * bindResources() puts a new one in place of the old.
 */
#include "platform/rc/binder.h"

#include <os2/bytes.h>

namespace rc {
namespace {

using namespace os2::host;

ResourceBlock blockOf(const File& file, const std::string& name)
{
    if (auto block = findResourceBlock(file->bytes()))
        return *block;
    throw fileError(name, ERROR_BAD_FORMAT);
}

void writeBlock(Output& output, const Resources& resources)
{
    std::string index;
    std::uint64_t offset = 0;
    for (const auto& [key, resource] : resources) {
        output.write(resource.bytes(), resource.file);
        index += os2::bytesOf(ResourceEntry{key.first, key.second, offset, resource.bytes().size()});
        offset += resource.bytes().size();
    }
    // The size covers the whole block: resources of 10 and 6 bytes get the offsets 0 and 10, and
    // the size is 16 plus two entries and the trailer itself.
    const ResourceTrailer trailer{offset + index.size() + sizeof trailer, resources.size()};
    output.write(index + os2::bytesOf(trailer));
}

} // namespace

Resources loadResources(const std::string& name)
{
    const File file = openFile(name);
    const ResourceBlock block = blockOf(file, name);
    if (block.bytes.empty())
        throw fileError(name, ERROR_BAD_FORMAT);

    Resources resources;
    // Each resource keeps the file along with its part, which is only a view into the file's
    // bytes.
    for (const auto& entry : block.index)
        resources[{entry.type, entry.id}] = {{}, file, block.bytes.substr(entry.offset, entry.size)};
    return resources;
}

void saveResources(const Resources& resources, const std::string& name)
{
    Output output(name);
    writeBlock(output, resources);
    output.commit();
}

void bindResources(const Resources& resources, const std::string& program)
{
    const File file = openFile(program);
    // An empty block is accepted here, unlike in loadResources(), and cuts nothing off. Of 1000
    // bytes with a block of 200, the first 800 stay.
    const auto code = file->bytes().substr(0, file->bytes().size() - blockOf(file, program).bytes.size());
    Output output(program);
    output.write(code, file);
    writeBlock(output, resources);
    output.commit();
}

} // namespace rc
