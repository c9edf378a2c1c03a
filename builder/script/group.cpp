#include "builder/script/group.h"

#include "builder/script/syntax.h"
#include "rtl/helpers/text/ascii.h"

#include <cstring>

SCGroupTag::SCGroupTag(USHORT id, bool root, bool renumber) : SCObject(id), SCListOwner(renumber), m_root(root) {}

SCGroupTag& SCGroupTag::operator=(const SCGroupTag& other)
{
    setId(other.getId());
    m_title = other.m_title;
    m_expanded = other.m_expanded;
    m_root = other.m_root;
    list<SCPckTag>() = other.list<SCPckTag>();
    // Last, since `other` may be one of the groups that this replaces.
    list<SCGroupTag>() = other.list<SCGroupTag>();
    return *this;
}

bool SCGroupTag::contains(const SCGroupTag& other) const
{
    return &other == this ||
           std::ranges::any_of(list<SCGroupTag>(), [&](const SCGroupTag& group) { return group.contains(other); });
}

void SCGroupTag::moveGroupsTo(SCGroupTag& other)
{
    if (contains(other))
        return;
    for (const auto& group : list<SCGroupTag>())
        other.list<SCGroupTag>().add(group);
    list<SCGroupTag>().clear();
}

SCPckTag* SCGroupTag::addPck(const SCPckTag& package)
{
    auto* added = addEmptyPck();
    if (added) {
        const USHORT id = added->getId();
        *added = package;
        added->setId(id);
    }
    return added;
}

ULONG SCGroupTag::copyPckToGroup(const SCPckTag* package, USHORT groupId)
{
    auto* group = getGroup(groupId);
    return package && group && group->addPck(*package) ? SCTransferred : SCNotTransferred;
}

ULONG SCGroupTag::movePckTo(USHORT pckId, SCGroupTag* other)
{
    const auto* package = getPck(pckId);
    if (!package || !other || !other->addPck(*package))
        return SCNotTransferred;
    removePckById(pckId);
    return SCTransferred;
}

syntax::Layout SCGroupTag::layout(bool withName) const
{
    syntax::Layout members;
    forEachElement([&](const auto& member) {
        members += m_root ? member.layout(withName) + "\n" : syntax::nested(member.layout(withName));
    });
    if (m_root)
        return members;

    const auto attributes = ' ' + m_title.write(true) + ' ' + m_expanded.write(withName);
    return withName ? syntax::block(Name, ' ' + attributes, "\n" + members, true) : attributes + '\n' + members;
}

PCSZ SCGroupTag::parse(PCSZ text, ULONG depth)
{
    if (!text || depth > MaxDepth)
        return nullptr;
    if (m_root) {
        readMembers(text, depth);
        return text + std::strlen(text);
    }

    const auto block = syntax::findBlock(text, Name);
    if (!block)
        return nullptr;
    m_title.parse(block->attributes.c_str());
    m_expanded.parse(block->attributes.c_str());
    readMembers(block->content.c_str(), depth);
    return block->behind;
}

void SCGroupTag::readMembers(PCSZ text, ULONG depth)
{
    while (text) {
        const std::string_view rest = text;
        const auto nextPackage = ascii::findIgnoringCase(rest, "<PCK");
        if (nextPackage == rest.npos)
            return;

        if (ascii::findIgnoringCase(rest.substr(0, nextPackage), "<GROUP") != rest.npos) {
            SCGroupTag group;
            if ((text = group.parse(text, depth + 1)))
                list<SCGroupTag>().add(group);
        } else {
            SCPckTag package;
            if ((text = package.parse(text)))
                addPck(package);
        }
    }
}
